/*
 * Connects the settings layout to GameData, SoundGame and the play screen. Each group of check
 * boxes goes through bindRadio, which shows the stored choice and installs a listener that moves
 * the tick and then calls the group's own setter. Skin setters redraw the scene at once, whereas
 * draw count and scoring are only stored and are compared with the scene's own values when the
 * cross is pressed. The static methods use nothing of this class's state, so another dialog can
 * call them with its own root.
 */
#include "screens/SettingLayer.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"
#include "host/AdMob.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "klondike/WinnableDeal.h"
#include "screens/MenuLayer.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;

namespace {

// Check boxes that stand for one choice. The boxes are looked up again at every press
// under the node `parent` gives, so a group follows its layout as it is now.
struct RadioGroup {
    // May give null, for example when the list that holds the boxes is absent; the boxes are then
    // skipped.
    std::function<Node*()> parent;
    // names[i] belongs to values[i]. The loops run over names, so values must be at least as long.
    std::vector<std::string> names;
    std::vector<int> values;
};

// Null for a missing parent, a missing child or a child that is no check box, so callers test the
// result.
CheckBox* boxIn(Node* parent, const std::string& name) {
    return parent ? dynamic_cast<CheckBox*>(parent->getChildByName(name)) : nullptr;
}

// The format must hold exactly one %d. Numbering starts at 1: "CheckBox_Bg%d" with a count of 2
// gives CheckBox_Bg1 and CheckBox_Bg2. A name is cut at 63 characters, the room left in the buffer
// beside the final zero.
std::vector<std::string> numberedNames(const char* format, int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, format, n);
        names.emplace_back(name);
    }
    return names;
}

// Matches numberedNames: the box whose name ends in n stands for the value n.
std::vector<int> oneTo(int count) {
    std::vector<int> values;
    for (int n = 1; n <= count; ++n) values.push_back(n);
    return values;
}

bool contains(const std::vector<int>& values, int value) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

// Shows `current` as the chosen box and makes every box choose its own value. With
// keepUnknown a current value that no box stands for leaves the boxes as the layout has
// them; otherwise it leaves none chosen.
void bindRadio(const RadioGroup& group, int current, bool keepUnknown,
               std::function<void(int)> choose) {
    Node* parent = group.parent();
    // Decided once for the whole group, before any box is touched, because an unknown value
    // concerns all the boxes together.
    const bool known = contains(group.values, current);
    for (std::size_t i = 0; i < group.names.size(); ++i) {
        CheckBox* box = boxIn(parent, group.names[i]);
        if (!box) continue;
        if (known || !keepUnknown) box->setSelected(group.values[i] == current);
        // Copied for the listener, which runs long after this loop and its index are gone.
        const int value = group.values[i];
        // Selected and unselected alike: the press chooses this box, whatever it showed.
        box->addEventListener([group, box, value, choose](engine::Ref*, CheckBox::EventType) {
            // The loop clears the pressed box along with the others, so that box has to be
            // selected after it, not before.
            Node* now = group.parent();
            for (const std::string& name : group.names)
                if (CheckBox* other = boxIn(now, name)) other->setSelected(false);
            box->setSelected(true);
            choose(value);
        });
    }
}

engine::ui::Button* buttonIn(Node* root, const char* name) {
    return root ? dynamic_cast<engine::ui::Button*>(root->getChildByName(name)) : nullptr;
}

const char* soundImage(bool on) {
    return on ? SettingLayer::kSoundOnImage : SettingLayer::kSoundOffImage;
}

}  // namespace

RefPtr<SettingLayer> SettingLayer::create(SolitaireKlondikeScene* scene) {
    RefPtr<SettingLayer> layer(new SettingLayer());
    return layer->init(scene) ? layer : nullptr;
}

SettingLayer::~SettingLayer() {
    // Covers a dialog that is destroyed without onExit; the listener's action holds this.
    MenuLayer::stopListening(keyListener);
}

void SettingLayer::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool SettingLayer::init(SolitaireKlondikeScene* scene) {
    if (!Layer::init()) return false;
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("SettingLayer.csb");
    layoutRoot = root;
    if (root) addChild(root, 0);
    if (auto* cancel = buttonIn(layoutRoot, "Button_Cancel")) {
        // The scene is held as a plain pointer here and in the skin listeners, so it must outlive
        // the dialog.
        cancel->addClickEventListener([this, scene](engine::Ref*) { close(scene); });
    }
    bindSound(layoutRoot);
    bindDrawCount();
    bindWinnableOnly();
    bindScoring(scene);
    bindSkins(layoutRoot, scene);
    // The back key gets the closing that never replays, while the cross above gets close(scene).
    keyListener = MenuLayer::listenForBackKey(kKeyPriority, [this] { closeWithoutReplay(this); });
    return true;
}

void SettingLayer::bindDrawCount() {
    Node* root = layoutRoot;
    RadioGroup draw{[root] { return root; }, {"CheckBox_1Draw", "CheckBox_3Draw"}, {1, 3}};
    // A stored count other than 1 is shown as draw three, so the group always finds a box for it.
    // Nothing is written back until a box is pressed.
    const int current = GameData::getInstance()->getDropCount() == 1 ? 1 : 3;
    bindRadio(draw, current, false, [](int count) {
        GameData::getInstance()->setDropCount(count);
        GameData::getInstance()->keepChoices();
    });
}

// Applies from the next new deal; the deal on the table stays as it is.
void SettingLayer::bindWinnableOnly() {
    CheckBox* box = boxIn(layoutRoot, "CheckBox_Winnable");
    if (!box) return;
    box->setSelected(WinnableDeal::isWanted());
    box->addEventListener([](engine::Ref*, CheckBox::EventType type) {
        // This box stands alone and may be switched off, so the event type decides, unlike in the
        // radio groups.
        WinnableDeal::setWanted(type == CheckBox::EventType::SELECTED);
    });
}

void SettingLayer::bindScoring(SolitaireKlondikeScene* scene) {
    Node* root = layoutRoot;
    RadioGroup scoring{[root] { return root; },
                       {"CheckBox_None", "CheckBox_Standard", "CheckBox_Vegas"},
                       {static_cast<int>(GameData::ScoringType::None),
                        static_cast<int>(GameData::ScoringType::Standard),
                        static_cast<int>(GameData::ScoringType::Vegas)}};
    // The first tick shows the scoring of the game on the table, while a press writes to GameData.
    // A score type without a box leaves the layout's ticks alone.
    bindRadio(scoring, scene->getScoreType(), true, [](int type) {
        GameData::getInstance()->setScoringType(static_cast<GameData::ScoringType>(type));
        GameData::getInstance()->keepChoices();
    });
}

// Each listener stores the skin first and redraws second, so the scene can read the new choice.
// The listeners capture the scene and the root but no dialog, which lets a static method install
// them.
void SettingLayer::bindSkins(Node* root, SolitaireKlondikeScene* scene) {
    GameData* data = GameData::getInstance();
    RadioGroup faces{[root] { return root; },
                     numberedNames("CheckBox_CardFace%d", GameData::kCardFaces),
                     oneTo(GameData::kCardFaces)};
    bindRadio(faces, data->getSkinCardFace(), false, [scene](int skin) {
        GameData::getInstance()->setSkinCardFace(skin);
        scene->refreshCard();
    });
    // The card backs sit in a list inside the layout, one level below the root, so the group's
    // parent is that list; the backgrounds are arranged alike.
    RadioGroup backs{[root] { return root ? root->getChildByName("ListView_CardBack") : nullptr; },
                     numberedNames("CheckBox_CardBack_%d", GameData::kCardBacks),
                     oneTo(GameData::kCardBacks)};
    bindRadio(backs, data->getSkinCardBack(), false, [scene](int skin) {
        GameData::getInstance()->setSkinCardBack(skin);
        scene->refreshCard();
    });
    RadioGroup backgrounds{[root] { return root ? root->getChildByName("ListView_Bg") : nullptr; },
                           numberedNames("CheckBox_Bg%d", GameData::kBackgrounds),
                           oneTo(GameData::kBackgrounds)};
    bindRadio(backgrounds, data->getSkinBackground(), false, [scene](int skin) {
        GameData::getInstance()->setSkinBackground(skin);
        scene->changeBg();
    });
}

void SettingLayer::bindSound(Node* root) {
    engine::ui::Button* button = buttonIn(root, "Button_Sound");
    if (!button) return;
    button->setPressedActionEnabled(false);
    // The picture follows the sound switch alone, both here and after a press.
    button->loadTextureNormal(soundImage(SoundGame::getInstance()->isSoundOn()));
    button->addClickEventListener([button](engine::Ref*) {
        SoundGame* sound = SoundGame::getInstance();
        // Each switch flips by itself, so they can disagree (the music switch is only kept).
        sound->setSoundOn(!sound->isSoundOn());
        sound->setMusicOn(!sound->isMusicOn());
        // Read after the flip. With sound on and music off, a press gives sound off and music on;
        // the picture then shows off and the background music is paused.
        const bool on = sound->isSoundOn();
        if (on) {
            engine::AudioEngine::resumeBackgroundMusic();
        } else {
            engine::AudioEngine::pauseBackgroundMusic();
        }
        button->loadTextureNormal(soundImage(on));
    });
}

void SettingLayer::close(SolitaireKlondikeScene* scene) {
    GameData* data = GameData::getInstance();
    // Done before the comparison, so the game is resumed whether or not it is replayed.
    data->setGamePause(false);
    AdMob::showBanner();
    // Compares the stored rules with those of the running game, not with those at opening. In a
    // draw-three game, choosing one and then three again leaves both at 3, and nothing is
    // replayed.
    const bool rulesChanged = data->getDropCount() != scene->getDropCount() ||
                              static_cast<int>(data->getScoringType()) != scene->getScoreType();
    // The replay's scene change takes the dialog with it.
    if (rulesChanged) {
        scene->replayGame();
        return;
    }
    setVisible(false);
}

// Changed rules stay in GameData. While the scene still plays by the old ones, a later close with
// the cross finds the difference and replays.
void SettingLayer::closeWithoutReplay(Node* dialog) {
    GameData::getInstance()->setGamePause(false);
    AdMob::showBanner();
    dialog->setVisible(false);
}
