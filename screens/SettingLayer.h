#pragma once

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

class SolitaireKlondikeScene;

// The Klondike settings: draw one or three, the scoring, the card-face, card-back and
// background skins, and one switch for sound and music. Skins and sound take effect and are
// stored at once. The draw count and the scoring go into GameData at once too; closing with
// the cross after such a change replays the deal under the new rules, while the back key
// only closes.
//
// Every group of check boxes works as a radio group: pressing the chosen box again keeps it
// chosen and stores (and redraws) the same value once more.
class SettingLayer : public engine::Layer {
  public:
    static constexpr int kKeyPriority = 1;
    static constexpr const char* kSoundOnImage = "otherScreen/setting/btnOn.png";
    static constexpr const char* kSoundOffImage = "otherScreen/setting/btnOff.png";

    static engine::RefPtr<SettingLayer> create(SolitaireKlondikeScene* scene);

    ~SettingLayer() override;
    void onExit() override;
    using engine::Layer::init;
    virtual bool init(SolitaireKlondikeScene* scene);

    // What the Spider settings share.
    // "Button_Sound" under root: shows the switch and flips sound and music together.
    static void bindSound(engine::Node* root);
    // The card-face, card-back and background choices under root; each redraws scene.
    static void bindSkins(engine::Node* root, SolitaireKlondikeScene* scene);
    // Both the back key and the Spider cross: resume, banner back, hide.
    static void closeWithoutReplay(engine::Node* dialog);

  protected:
    SettingLayer() = default;

  private:
    void bindDrawCount();
    void bindWinnableOnly();
    void bindScoring(SolitaireKlondikeScene* scene);
    void close(SolitaireKlondikeScene* scene);

    engine::Node* layoutRoot = nullptr;  // a child, kept alive by the tree
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
