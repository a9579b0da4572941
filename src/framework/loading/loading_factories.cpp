/*
 * Tells the generic factory code which concrete scene loaders and loading screens exist, and gives
 * each factory the identifier of its null implementation. The constructors compute that identifier
 * once with IdentifierOf, and GetNullIdentifier later returns the stored string.
 */
#include "framework/loading/loading_factories.h"

#include "framework/loading/loading_screen.h"
#include "framework/loading/null_loading_screen.h"
#include "framework/loading/scene_loader.h"

namespace LS = Zorvane::LoadingScreen;

namespace Zorvane::Common::Api {

template <>
std::vector<ServiceType<LS::Api::ISceneLoader>> ProgramTypes<LS::Api::ISceneLoader>() {
    using T = ServiceType<LS::Api::ISceneLoader>;
    // A further implementation of the interface has to be added to this list for ProgramTypes to
    // report it.
    return {T::Of<LS::Api::NullSceneLoader>(), T::Of<LS::Impl::SceneLoader>()};
}

template <>
std::vector<ServiceType<LS::Api::ILoadingScreen>> ProgramTypes<LS::Api::ILoadingScreen>() {
    using T = ServiceType<LS::Api::ILoadingScreen>;
    return {T::Of<LS::Impl::LoadingScreen>(), T::Of<LS::Api::NullLoadingScreen>()};
}

}  // namespace Zorvane::Common::Api

SceneLoaderFactory::SceneLoaderFactory()
    : _nullSceneLoader(Zorvane::Common::Api::IdentifierOf<Zorvane::LoadingScreen::Api::NullSceneLoader>()) {}

LoadingScreenFactory::LoadingScreenFactory()
    : _nullLoadingScreen(
          Zorvane::Common::Api::IdentifierOf<Zorvane::LoadingScreen::Api::NullLoadingScreen>()) {}
