#pragma once
// The factory of ad handlers: NullAdHandler and SingleAdvertisementHandler, in that order. The
// single handler is built with the network factory it gets as its one argument
// (std::shared_ptr<IAdNetworkFactory>).
#include "framework/ads/ad_handler.h"
#include "framework/common/factory.h"

namespace Zorvane::Common::Api {
template <>
std::vector<ServiceType<Ads::Api::IAdHandler>> ProgramTypes<Ads::Api::IAdHandler>();
}

namespace Zorvane::Ads::Api {

class AdHandlerFactory : public Common::Api::DefaultFactoryBase<IAdHandler>, public IAdHandlerFactory {
  public:
    AdHandlerFactory();
    std::string GetNullIdentifier() const override { return _nullAdHandler; }
    std::shared_ptr<IAdHandler> GetService(const std::string& description,
                                           const Parameters& parameters = {}) override {
        return DefaultFactoryBase<IAdHandler>::GetService(description, parameters);
    }

  private:
    std::string _nullAdHandler;
};

}  // namespace Zorvane::Ads::Api
