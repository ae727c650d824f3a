/*
 * Collects a deal number digit by digit and starts that deal on the play screen that is the
 * dialog's parent. Keypad buttons and keyboard keys end in the same four methods, which edit or
 * read one string of digits; each accepted edit redraws the label through show(). A valid number
 * travels to the new game through GameData, not as an argument. The key listener stays registered
 * while the dialog is hidden and is removed in onExit or the destructor.
 */
#include "screens/PlayDealLayer.h"

#include <functional>

#include "cards/DealNumber.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MenuLayer.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"

namespace {

constexpr const char* kClick = "Sounds/click.mp3";
// Ten digits hold every deal number; more can only be a mistake.
constexpr std::size_t kMaxDigits = 10;

void onClick(engine::Node* root, const std::string& name, std::function<void()> action) {
    auto* button = root ? dynamic_cast<engine::ui::Button*>(root->getChildByName(name)) : nullptr;
    if (button)
        button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
}

void setText(engine::Node* root, const char* name, const std::string& text) {
    if (auto* label = root ? dynamic_cast<engine::ui::Text*>(root->getChildByName(name)) : nullptr)
        label->setString(text);
}

}  // namespace

engine::RefPtr<PlayDealLayer> PlayDealLayer::create() {
    engine::RefPtr<PlayDealLayer> layer(new PlayDealLayer());
    return layer->init() ? layer : nullptr;
}

PlayDealLayer::~PlayDealLayer() {
    MenuLayer::stopListening(keyListener);
}

void PlayDealLayer::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool PlayDealLayer::init() {
    if (!Layer::init()) return false;
    setName(kName);
    engine::RefPtr<engine::Node> layout = engine::ui::LayoutLoader::createNode("PlayDealLayer.csb");
    // Without its layout the dialog is not made at all: create() then returns null, so its caller
    // has to check.
    if (!layout) return false;
    addChild(layout, 0);
    root = layout;
    // Each button's action keeps its own copy of digit, so the ten buttons type ten different
    // characters.
    for (char digit = '0'; digit <= '9'; ++digit)
        onClick(root, std::string("Button_") + digit, [this, digit] { type(digit); });
    onClick(root, "Button_Delete", [this] { erase(); });
    onClick(root, "Button_Play", [this] { play(); });
    onClick(root, "Button_Cancel", [this] { close(); });
    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](int key, engine::Event* event) {
        // A hidden dialog still hears keys; returning here leaves them to the listeners behind it.
        if (!isVisible()) return;
        // The digit keys have consecutive codes from kKey0, so kKey0 + 7 becomes '7'.
        if (key >= engine::kKey0 && key <= engine::kKey0 + 9) {
            type(static_cast<char>('0' + key - engine::kKey0));
        } else if (key == engine::kKeyBackspace) {
            erase();
        } else if (key == engine::kKeyEnter) {
            play();
        } else if (key == engine::kKeyBack) {
            close();
        } else {
            return;
        }
        // The menu beneath must not take the same key.
        if (event) event->stopPropagation();
    };
    // A fixed priority names no node, so the dialog has to remove this listener itself.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        keyListener, kKeyPriority);
    show();
    return true;
}

void PlayDealLayer::type(char digit) {
    // A leading zero is dropped: pressing 0, 0, 7 gives "7", while 7, 0 gives "70". An eleventh
    // digit is ignored without a sound.
    if (digits.size() >= kMaxDigits || (digits.empty() && digit == '0')) return;
    SoundGame::getInstance()->playEffect(kClick, false);
    digits += digit;
    show();
}

void PlayDealLayer::erase() {
    if (digits.empty()) return;
    digits.pop_back();
    show();
}

void PlayDealLayer::show() {
    setText(root, "Text_Number", digits);
    // Every accepted edit puts the normal help back, which also clears the refusal left by play().
    setText(root, "Text_Help", "A deal number from 1 to 2147483647");
}

bool PlayDealLayer::play() {
    // The digit limit alone is not enough: 9999999999 has ten digits but lies above 2147483647, so
    // the text is still parsed. A parent that is no play screen gets the same refusal.
    const std::optional<long> number = DealNumber::parse(digits);
    auto* screen = dynamic_cast<SolitaireKlondikeScene*>(getParent());
    if (!number || !screen) {
        setText(root, "Text_Help", "No such deal: type a number from 1 to 2147483647");
        return false;
    }
    SoundGame::getInstance()->playEffect(kClick, false);
    // Must come before newGame(), which takes no argument and so cannot be told the number
    // directly.
    GameData::getInstance()->nextDealNumber = *number;
    screen->newGame();
    return true;
}

void PlayDealLayer::close() {
    setVisible(false);
    GameData::getInstance()->setGamePause(false);
}
