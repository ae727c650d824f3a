#pragma once

#include <string>
#include <utility>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

// A help page: Klondike's or Spider's. Its text lives wholly in its layout; the page binds
// only its close button and the back key, both of which bring the banner back.
class HelpLayer : public engine::Layer {
  public:
    static constexpr const char* kKlondikePage = "HelpLayer.csb";
    static constexpr const char* kSpiderPage = "HelpLayerSpider.csb";

    static engine::RefPtr<HelpLayer> create(const std::string& page = kKlondikePage);

    ~HelpLayer() override;
    void onExit() override;
    bool init() override;

  protected:
    explicit HelpLayer(std::string pageFile) : page(std::move(pageFile)) {}

  private:
    void close();

    std::string page;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
