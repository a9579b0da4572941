/*
 * Lists the handler types that the ad handler factory can build and records the null handler's
 * identifier, which GetNullIdentifier then returns. The constructor works that identifier out once
 * and keeps it as a string.
 */
#include "framework/ads/ad_handler_factory.h"

#include "framework/ads/null_ad_handler.h"
#include "framework/ads/single_advertisement_handler.h"

namespace Zorvane::Common::Api {
template <>
std::vector<ServiceType<Ads::Api::IAdHandler>> ProgramTypes<Ads::Api::IAdHandler>() {
    using T = ServiceType<Ads::Api::IAdHandler>;
    return {
        T::Of<Ads::Api::NullAdHandler>(),
        T::Of<Ads::Impl::SingleAdvertisementHandler, Ctor<std::shared_ptr<Ads::Api::IAdNetworkFactory>>>()};
}
}  // namespace Zorvane::Common::Api

namespace Zorvane::Ads::Api {

AdHandlerFactory::AdHandlerFactory() : _nullAdHandler(Common::Api::IdentifierOf<NullAdHandler>()) {}

}  // namespace Zorvane::Ads::Api
