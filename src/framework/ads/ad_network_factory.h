#pragma once
// The factory of ad networks. Networks are built without arguments; the parameters of
// GetService go to the network's Init. This program registers only NullAdNetwork.
#include "framework/ads/ad_network.h"
#include "framework/common/factory.h"

namespace Zorvane::Common::Api {
template <>
std::vector<ServiceType<Ads::Api::IAdNetwork>> ProgramTypes<Ads::Api::IAdNetwork>();
}

namespace Zorvane::Ads::Api {

class AdNetworkFactory : public Common::Api::DefaultFactoryBase<IAdNetwork>, public IAdNetworkFactory {
  public:
    AdNetworkFactory();
    std::string GetNullIdentifier() const override { return _nullNetwork; }
    /// The base selection built without arguments, then Init(parameters) on it.
    std::shared_ptr<IAdNetwork> GetService(const std::string& description,
                                           const Parameters& parameters = {}) override;

  private:
    std::string _nullNetwork;
};

}  // namespace Zorvane::Ads::Api
