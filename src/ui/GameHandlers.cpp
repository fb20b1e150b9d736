#include "ui/GameHandlers.h"

#include <functional>
#include <string>
#include <type_traits>

#include "common/AudioManager.h"
#include "common/PriceRefusal.h"
#include "common/Singleton.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Layout.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/LanguageManager.h"
#include "ui/MainButtonManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/VideoStandIn.h"

namespace game {

namespace {

using Sender = engine::Node&;

/// The popup the pressed node belongs to: a PopupManager above it, or on the first child (the
/// body) of a window above it (a tap on the backdrop itself).
PopupManager* PopupOf(Sender sender, const std::string& handler) {
  for (engine::Node* n = &sender; n; n = n->Parent()) {
    if (auto* popup = n->GetComponent<PopupManager>()) return popup;
    if (n->ChildCount() > 0)
      if (auto* popup = n->Child(0)->GetComponent<PopupManager>()) return popup;
  }
  engine::log::Error("{}: {} is in no popup", handler, sender.Path());
  return nullptr;
}

template <class T>
T* ManagerOf(Sender sender, const std::string& handler) {
  engine::Scene* scene = sender.GetScene();
  T* found = scene ? scene->FindObjectOfType<T>(true) : nullptr;
  if (!found) engine::log::Error("{}: the scene has no {}", handler, TypeName<T>());
  return found;
}

/// What a handler acts on: the pressed node's popup, or the scene's T.
template <class T>
T* OwnerOf(Sender sender, const std::string& handler) {
  if constexpr (std::is_same_v<T, PopupManager>)
    return PopupOf(sender, handler);
  else
    return ManagerOf<T>(sender, handler);
}

class Registry {
 public:
  explicit Registry(engine::LayoutHandlers& handlers) : handlers_(handlers) {}

  /// A handler acting on the pressed node's popup.
  void Popup(const std::string& name, void (PopupManager::*call)()) {
    handlers_.Add(name, std::function<void(Sender)>([name, call](Sender sender) {
                    if (PopupManager* popup = PopupOf(sender, name)) (popup->*call)();
                  }));
  }
  void Popup(const std::string& name, void (PopupManager::*call)(const std::string&)) {
    handlers_.Add(name, std::function<void(Sender, const std::string&)>(
                            [name, call](Sender sender, const std::string& arg) {
                              if (PopupManager* popup = PopupOf(sender, name)) (popup->*call)(arg);
                            }));
  }
  /// A handler acting on the scene's T.
  template <class T>
  void On(const std::string& name, std::function<void(T&)> call) {
    handlers_.Add(name, std::function<void(Sender)>([name, call](Sender sender) {
                    if (T* manager = ManagerOf<T>(sender, name)) call(*manager);
                  }));
  }
  template <class T>
  void OnInt(const std::string& name, std::function<void(T&, int)> call) {
    handlers_.Add(name, std::function<void(Sender, int)>([name, call](Sender sender, int arg) {
                    if (T* manager = ManagerOf<T>(sender, name)) call(*manager, arg);
                  }));
  }
  template <class T>
  void On(const std::string& name, void (T::*call)()) {
    On<T>(name, std::function<void(T&)>([call](T& manager) { (manager.*call)(); }));
  }
  template <class T>
  void OnInt(const std::string& name, void (T::*call)(int)) {
    OnInt<T>(name,
             std::function<void(T&, int)>([call](T& manager, int arg) { (manager.*call)(arg); }));
  }
  template <class T>
  void OnText(const std::string& name, void (T::*call)(const std::string&)) {
    handlers_.Add(name, std::function<void(Sender, const std::string&)>(
                            [name, call](Sender sender, const std::string& arg) {
                              if (T* manager = ManagerOf<T>(sender, name)) (manager->*call)(arg);
                            }));
  }
  void Popup(const std::string& name, void (PopupManager::*call)(int)) {
    handlers_.Add(name, std::function<void(Sender, int)>([name, call](Sender sender, int arg) {
                    if (PopupManager* popup = PopupOf(sender, name)) (popup->*call)(arg);
                  }));
  }
  /// A purchase: a press the balance cannot pay shows on the pressed price. (Offering the way
  /// to more coins comes with the lobby's coin sources.)
  template <class T, class... Arg>
  void Purchase(const std::string& name, bool (T::*buy)(Arg...)) {
    handlers_.Add(name, std::function<void(Sender, Arg...)>([name, buy](Sender sender, Arg... arg) {
                    T* owner = OwnerOf<T>(sender, name);
                    if (owner && !(owner->*buy)(arg...))
                      ShowPriceRefused(sender, ManagerOf<AudioManager>(sender, name));
                  }));
  }
  /// A button of a feature not in this build; Arg is what its button gives, if anything.
  template <class... Arg>
  void Later(const std::string& name) {
    handlers_.Add(name, std::function<void(Arg...)>(
                            [name](Arg...) { MainButtonManager::NotInThisBuild(name); }));
  }

 private:
  engine::LayoutHandlers& handlers_;
};

void RegisterPopups(Registry& r) {
  r.Popup("OnButton_Main_Close", &PopupManager::OnButton_Main_Close);
  r.Popup("OnButton_Main_Play", &PopupManager::OnButton_Main_Play);
  r.Popup("OnButton_Main_Language_Close", &PopupManager::OnButton_Main_Language_Close);
  r.Popup("OnButton_Main_RateUs", &PopupManager::OnButton_Main_RateUs);
  r.Popup("OnButton_Main_Opinion", &PopupManager::OnButton_Main_Opinion);
  r.Popup("OnButton_Main_RateUs_Close", &PopupManager::OnButton_Main_RateUs_Close);
  r.Popup("OnButton_Main_Opinion_Close", &PopupManager::OnButton_Main_Opinion_Close);
  r.Popup("OnButton_Game_Close", &PopupManager::OnButton_Game_Close);
  r.Popup("OnButton_Game_Retry", &PopupManager::OnButton_Game_Retry);
  r.Popup("OnButton_Game_Quit", &PopupManager::OnButton_Game_Quit);
}

void RegisterLobbyPages(Registry& r) {
  r.OnInt<LanguageManager>("OnButton_Main_Language_Set", [](LanguageManager& languages, int num) {
    if (auto* audio = languages.scene().FindObjectOfType<AudioManager>(true)) audio->PopSoundPlay();
    languages.LanguageSet(num);
  });
  r.OnInt<UIManager>("OnButton_Main_Settings_Toggle", &UIManager::SettingsToggle);
  r.On<UIManager>("OnButton_Main_Quit", std::function<void(UIManager&)>(
                                            [](UIManager& ui) { ui.engine().RequestQuit(); }));
  r.On("OnButton_Main_Language_Open", &UIManager::LanguageWindowOpen);
  r.On("OnButton_Main_Review", &UIManager::ReviewURLOpen);
  r.On("OnButton_Main_Terms", &UIManager::OpenTermsOfService);
  r.On("OnButton_Main_Privacy", &UIManager::OpenPrivacyPolicy);
  r.On("OnButton_Main_Feedback", &UIManager::SendMail);
  r.Purchase("OnButton_Main_Shop_Buy", &GameManager::BuySpecialBubble);
}

void RegisterMainButtons(Registry& r) {
  r.On("OnButton_Pause", &MainButtonManager::OnButton_Pause);
  r.On("OnButton_Shortcut", &MainButtonManager::OnButton_Shortcut);
  r.On("OnButton_MoreGames", &MainButtonManager::OnButton_MoreGames);
  r.OnInt<MainButtonManager>("OnButton_Main_Tab", &MainButtonManager::OnButton_Main_Tab);
  for (const char* later :
       {"OnButton_PiggyBank", "OnButton_LuckySpin", "OnButton_BonusSpin", "OnButton_DailyBonus",
        "OnButton_DailyPuzzle", "OnButton_PremiumPass", "OnButton_FreeCoin"})
    r.Later(later);
  r.OnInt<BubbleShooter>("OnButton_Game_Item", &BubbleShooter::SpecialBubbleReady);
  r.On("OnButton_SpecialBubbleCancel", &BubbleShooter::SpecialBubbleCancel);
  r.On<BubbleShooter>("OnButton_Game_Swap", std::function<void(BubbleShooter&)>(
                                                [](BubbleShooter& s) { s.BubbleChangeStart(); }));
}

// The clear show and the clear and reward windows.
void RegisterLevelClear(Registry& r) {
  r.Popup("OnButton_Game_Clear_Next", &PopupManager::OnButton_Game_Clear_Next);
  r.Popup("OnButton_Game_Clear_Retry", &PopupManager::OnButton_Game_Clear_Retry);
  r.Popup("OnButton_Game_Clear_Close", &PopupManager::OnButton_Game_Clear_Close);
  r.Popup("OnButton_Game_Reward_Close", &PopupManager::OnButton_Game_Reward_Close);
  r.On("OnButton_Game_Clear_Skip", &GameManager::Clear_Skip);
}

// The reward window's video offer; rewarded videos for it come later.
void RegisterLevelResults(Registry& r) {
  r.Later<int>("OnButton_RequestAD_RewardVideo");
}

// Running out of shots, the fail window and the item window.
void RegisterLevelFail(Registry& r) {
  r.Purchase("OnButton_Game_OutOfShots_Plus", &GameManager::OnButton_Game_OutOfShots_Plus);
  // The video button asks for a video; only its reward continues.
  r.OnText<GameManager>("OnButton_Game_OutOfShots_Ads_Plus", &GameManager::RequestContinueVideo);
  r.On("OnButton_Game_OutOfShots_Close", &GameManager::OnButton_Game_OutOfShots_Close);
  r.Purchase("OnButton_Game_MoreBubbles", &GameManager::OnButton_Game_MoreBubbles);
  r.On("OnButton_Game_MoreBubbles_Open", &GameManager::MoreBubbleWindowOpen);
  r.On("OnButton_Game_DontGiveUp_Close", &GameManager::OnButton_Game_MoreBubbles_Close);
  r.On("OnButton_Game_Fail_Retry", &GameManager::OnButton_Game_Fail_Retry);
  r.On("OnButton_Game_Fail_Close", &GameManager::OnButton_Game_Fail_Close);
  r.Purchase("OnButton_Game_ItemPlus", &PopupManager::OnButton_Game_ItemPlus);
  r.On("OnButton_Video_Close", &VideoStandIn::Close);
}

void RegisterDebugPanel(Registry& r) {
  r.On("OnTouchResetData", &GameManager::OnTouchResetData);
  r.On("OnTouchResetTime", &GameManager::OnTouchResetTime);
  r.On("OnTouchSetClear", &GameManager::OnTouchSetClear);
  r.On("OnTouchPlayLevel", &GameManager::OnTouchPlayLevel);
  r.On("OnTouchSetItem", &GameManager::OnTouchSetItem);
  r.On("OnTouchSetCoin", &GameManager::OnTouchSetCoin);
  r.On("OnTouchSetPiggy", &GameManager::OnTouchSetPiggy);
  r.On("OnTouchLevelClear", &GameManager::OnTouchLevelClear);
  r.On("OnTouchOutOfShots", &GameManager::OnTouchOutOfShots);
}

}  // namespace

void RegisterGameHandlers(engine::LayoutHandlers& handlers) {
  Registry r(handlers);
  RegisterPopups(r);
  RegisterLobbyPages(r);
  RegisterMainButtons(r);
  RegisterLevelClear(r);
  RegisterLevelResults(r);
  RegisterLevelFail(r);
  RegisterDebugPanel(r);
}

}  // namespace game
