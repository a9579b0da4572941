/*
 * Registers the null network as the one type this factory builds, and initialises each network it
 * hands out.
 */
#include "framework/ads/ad_network_factory.h"

#include "framework/ads/null_ad_network.h"

namespace Zorvane::Common::Api {
template <>
std::vector<ServiceType<Ads::Api::IAdNetwork>> ProgramTypes<Ads::Api::IAdNetwork>() {
    return {ServiceType<Ads::Api::IAdNetwork>::Of<Ads::Api::NullAdNetwork>()};
}
}  // namespace Zorvane::Common::Api

namespace Zorvane::Ads::Api {

AdNetworkFactory::AdNetworkFactory() : _nullNetwork(Common::Api::IdentifierOf<NullAdNetwork>()) {}

std::shared_ptr<IAdNetwork> AdNetworkFactory::GetService(const std::string& description,
                                                         const Parameters& parameters) {
    std::shared_ptr<IAdNetwork> network = DefaultFactoryBase<IAdNetwork>::GetService(description, {});
    // Init runs before the caller sees the network; a null selection skips it and is returned as
    // it is.
    if (network) network->Init(parameters);
    return network;
}

}  // namespace Zorvane::Ads::Api
