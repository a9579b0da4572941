/*
 * Pairs two factories with the ProgramTypes specializations that list what they can choose from.
 * Both factories inherit their behaviour from DefaultFactoryBase and differ in the interface and
 * in the null identifier they report.
 */
#pragma once
// The factories of scene loaders (NullSceneLoader, then SceneLoader) and of loading screens
// (LoadingScreen, then NullLoadingScreen).
#include <string>

#include "framework/common/factory.h"
#include "framework/loading/i_loading_screen.h"

namespace Zorvane::Common::Api {
// An explicit specialization must be declared before its first use, or the compiler would
// instantiate the primary template instead; hence these declarations precede the factories.
template <>
std::vector<ServiceType<LoadingScreen::Api::ISceneLoader>> ProgramTypes<LoadingScreen::Api::ISceneLoader>();
template <>
std::vector<ServiceType<LoadingScreen::Api::ILoadingScreen>>
ProgramTypes<LoadingScreen::Api::ILoadingScreen>();
}  // namespace Zorvane::Common::Api

class SceneLoaderFactory
    : public Zorvane::Common::Api::DefaultFactoryBase<Zorvane::LoadingScreen::Api::ISceneLoader> {
  public:
    SceneLoaderFactory();
    std::string GetNullIdentifier() const override { return _nullSceneLoader; }

  private:
    std::string _nullSceneLoader;
};

class LoadingScreenFactory
    : public Zorvane::Common::Api::DefaultFactoryBase<Zorvane::LoadingScreen::Api::ILoadingScreen> {
  public:
    LoadingScreenFactory();
    std::string GetNullIdentifier() const override { return _nullLoadingScreen; }

  private:
    std::string _nullLoadingScreen;
};
