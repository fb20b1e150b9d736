/*
 * Binds the handler names of the game's layouts to the code that answers a press.
 * RegisterGameHandlers passes a short-lived Registry through the Register functions, each covering
 * a group of windows or buttons. A Registry method turns a Handler into its text and adds a
 * std::function under it, whose parameters say what the button gives: nothing more, an int or a
 * text. The target is looked up at the moment of the press, from the pressed node upward or in the
 * context, and a missing one is logged and the press dropped.
 */
#include "ui/GameHandlers.h"

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/AudioManager.h"
#include "common/PriceRefusal.h"
#include "common/Singleton.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Layout.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/DailyBonus.h"
#include "ui/DailyPuzzle.h"
#include "ui/FreeCoinAlert.h"
#include "ui/HandlerName.h"
#include "ui/LanguageManager.h"
#include "ui/MainButtonManager.h"
#include "ui/PPPopup.h"
#include "ui/PopupManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"
#include "ui/VideoStandIn.h"

namespace game {

namespace {

using Sender = engine::Node&;

/// The popup the pressed node belongs to: a PopupManager above it, or on the first child (the
/// body) of a window above it (a tap on the backdrop itself).
PopupManager* PopupOf(Sender sender, const std::string& handler) {
  // The walk starts at the pressed node and goes outward, testing each node before its first
  // child, so the nearest popup wins when one lies inside another. Only child 0 is tried for a
  // backdrop: a body placed at another index is not found that way.
  for (engine::Node* n = &sender; n; n = n->Parent()) {
    if (auto* popup = n->GetComponent<PopupManager>()) return popup;
    if (n->ChildCount() > 0)
      if (auto* popup = n->Child(0)->GetComponent<PopupManager>()) return popup;
  }
  engine::log::Error("{}: {} is in no popup", handler, sender.Path());
  return nullptr;
}

// The lookup is made anew on each call, and null comes back after the error is logged, so callers
// must test the result but need not log it again.
template <class T>
T* ManagerOf(const SceneContext& context, const std::string& handler) {
  T* found = context.Get<T>();
  if (!found) engine::log::Error("{}: the scene has no {}", handler, TypeName<T>());
  return found;
}

/// What a handler acts on: the pressed node's popup, or the scene's T.
template <class T>
T* OwnerOf(const SceneContext& context, Sender sender, const std::string& handler) {
  // The branch not taken is discarded at compile time, so with T = PopupManager no lookup in the
  // context is ever instantiated.
  if constexpr (std::is_same_v<T, PopupManager>)
    return PopupOf(sender, handler);
  else
    return ManagerOf<T>(context, handler);
}

/// Every window a button may name (not "", the moment between windows).
std::vector<std::string> WindowTexts() {
  // Built from kWindowNames, so a window added to that table becomes a permitted argument with no
  // change here.
  std::vector<std::string> texts;
  for (const Named<Window>& entry : kWindowNames.Entries())
    if (entry.id != Window::Opening) texts.emplace_back(entry.text);
  return texts;
}

// One method for each kind of target and argument. The Registry is gone before the first press, so
// the lambdas it makes hold copies of the name, the call and the context pointer, and never this.
class Registry {
 public:
  Registry(engine::LayoutHandlers& handlers, const SceneContext& context)
      : handlers_(handlers), context_(&context) {}
  const SceneContext& Context() const { return *context_; }

  /// A handler acting on the pressed node's popup.
  void Popup(Handler id, void (PopupManager::*call)()) {
    const std::string name(HandlerText(id));
    // The std::function type is written out because its parameter list tells Add what the button
    // gives: here just the pressed node. The lambda owns its copy of the name for the error log.
    handlers_.Add(name, std::function<void(Sender)>([name, call](Sender sender) {
                    if (PopupManager* popup = PopupOf(sender, name)) (popup->*call)();
                  }));
  }
  /// A popup handler whose button names a window: a layout may give only window names.
  void Popup(Handler id, void (PopupManager::*call)(Window)) {
    const std::string name(HandlerText(id));
    handlers_.Add(name,
                  std::function<void(Sender, const std::string&)>(
                      [name, call](Sender sender, const std::string& arg) {
                        PopupManager* popup = PopupOf(sender, name);
                        // Both must be found before the call. PopupOf has already logged a missing
                        // popup; a text that names no window is dropped here without a log.
                        if (std::optional<Window> window = WindowNamed(arg); popup && window)
                          (popup->*call)(*window);
                      }),
                  WindowTexts());
  }
  /// A handler acting on the scene's T.
  template <class T>
  void On(Handler id, std::function<void(T&)> call) {
    const std::string name(HandlerText(id));
    // The init capture copies the pointer itself. Naming context_ inside the lambda would capture
    // this and read a Registry that no longer exists.
    handlers_.Add(name, std::function<void(Sender)>([name, call, context = context_](Sender) {
                    if (T* manager = ManagerOf<T>(*context, name)) call(*manager);
                  }));
  }
  // As On, for a button that gives an int. The number goes from the layout to the call unchanged,
  // so the called code has to check its range.
  template <class T>
  void OnInt(Handler id, std::function<void(T&, int)> call) {
    const std::string name(HandlerText(id));
    handlers_.Add(
        name, std::function<void(Sender, int)>([name, call, context = context_](Sender, int arg) {
          if (T* manager = ManagerOf<T>(*context, name)) call(*manager, arg);
        }));
  }
  // T is deduced from the member pointer, so r.On(Handler::Pause,
  // &MainButtonManager::OnButton_Pause) needs no type argument. The call is wrapped and handed to
  // the overload above, which keeps the lookup and the logging in one place.
  template <class T>
  void On(Handler id, void (T::*call)()) {
    On<T>(id, std::function<void(T&)>([call](T& manager) { (manager.*call)(); }));
  }
  template <class T>
  void OnInt(Handler id, void (T::*call)(int)) {
    OnInt<T>(id,
             std::function<void(T&, int)>([call](T& manager, int arg) { (manager.*call)(arg); }));
  }
  // Unlike the window overload of Popup, this gives Add no list of permitted texts, so the method
  // must cope with whatever text the layout holds.
  template <class T>
  void OnText(Handler id, void (T::*call)(const std::string&)) {
    const std::string name(HandlerText(id));
    handlers_.Add(name, std::function<void(Sender, const std::string&)>(
                            [name, call, context = context_](Sender, const std::string& arg) {
                              if (T* manager = ManagerOf<T>(*context, name)) (manager->*call)(arg);
                            }));
  }
  // The method's own parameters choose among the three Popup overloads. Changing a PopupManager
  // method from no argument to an int therefore also changes what its button in the layout has to
  // give.
  void Popup(Handler id, void (PopupManager::*call)(int)) {
    const std::string name(HandlerText(id));
    handlers_.Add(name, std::function<void(Sender, int)>([name, call](Sender sender, int arg) {
                    if (PopupManager* popup = PopupOf(sender, name)) (popup->*call)(arg);
                  }));
  }
  /// A purchase: a press the balance cannot pay shows on the pressed price. (Offering the way
  /// to more coins comes with the lobby's coin sources.)
  template <class T, class... Arg>
  void Purchase(Handler id, bool (T::*buy)(Arg...)) {
    // T and Arg are both deduced from the method, so its parameters are the ones the button must
    // give. The method must return bool, with false meaning that the price was refused.
    const std::string name(HandlerText(id));
    handlers_.Add(name, std::function<void(Sender, Arg...)>(
                            [name, buy, context = context_](Sender sender, Arg... arg) {
                              T* owner = OwnerOf<T>(*context, sender, name);
                              // The order of the test matters: a missing owner has been logged
                              // already and must not look like a price the player cannot pay.
                              if (owner && !(owner->*buy)(arg...))
                                ShowPriceRefused(sender, ManagerOf<AudioManager>(*context, name));
                            }));
  }
  /// A handler acting on the T that holds the pressed node (a window's or a row's own part).
  template <class T, class... Arg>
  void Within(Handler id, std::function<void(T&, Arg...)> call) {
    // The owner is searched for from the pressed node and not in the context, so several T may
    // exist at once: each row of a list answers for its own buttons.
    const std::string name(HandlerText(id));
    handlers_.Add(name,
                  std::function<void(Sender, Arg...)>([name, call](Sender sender, Arg... arg) {
                    if (T* owner = sender.GetComponentInParent<T>())
                      call(*owner, arg...);
                    else
                      engine::log::Error("{}: {} is in no {}", name, sender.Path(), TypeName<T>());
                  }));
  }
  // Takes methods without arguments only. A handler that needs the button's int uses the
  // std::function form above, as PPTake does.
  template <class T>
  void Within(Handler id, void (T::*call)()) {
    Within<T>(id, std::function<void(T&)>([call](T& owner) { (owner.*call)(); }));
  }
  /// A button of a feature not in this build; Arg is what its button gives, if anything.
  template <class... Arg>
  void Later(Handler id) {
    // The name is still registered, so a layout that uses it finds a handler; a press does no more
    // than report the name. Arg has to match what the button gives, though the value is ignored.
    const std::string name(HandlerText(id));
    handlers_.Add(name, std::function<void(Arg...)>(
                            [name](Arg...) { MainButtonManager::NotInThisBuild(name); }));
  }

 private:
  engine::LayoutHandlers& handlers_;
  // A pointer and not a reference, so that a lambda's init capture copies an address. Capturing
  // from a reference would copy the whole SceneContext.
  const SceneContext* context_;
};

// These act on whichever popup holds the pressed node, so one name can serve the same kind of
// button in several popups.
void RegisterPopups(Registry& r) {
  r.Popup(Handler::MainClose, &PopupManager::OnButton_Main_Close);
  r.Popup(Handler::MainPlay, &PopupManager::OnButton_Main_Play);
  r.Popup(Handler::MainLanguageClose, &PopupManager::OnButton_Main_Language_Close);
  r.Popup(Handler::MainRateUs, &PopupManager::OnButton_Main_RateUs);
  r.Popup(Handler::MainOpinion, &PopupManager::OnButton_Main_Opinion);
  r.Popup(Handler::MainRateUsClose, &PopupManager::OnButton_Main_RateUs_Close);
  r.Popup(Handler::MainOpinionClose, &PopupManager::OnButton_Main_Opinion_Close);
  r.Popup(Handler::GameClose, &PopupManager::OnButton_Game_Close);
  r.Popup(Handler::GameRetry, &PopupManager::OnButton_Game_Retry);
  r.Popup(Handler::GameQuit, &PopupManager::OnButton_Game_Quit);
}

void RegisterLobbyPages(Registry& r) {
  // LanguageSet also runs from LanguageManager's Initialize, where nothing was pressed, so the
  // sound is played here with the press. The lambda keeps the context's address and not r, which
  // is gone by then.
  r.OnInt<LanguageManager>(Handler::MainLanguageSet,
                           [context = &r.Context()](LanguageManager& languages, int num) {
                             if (context->audio) context->audio->PopSoundPlay();
                             languages.LanguageSet(num);
                           });
  r.OnInt<UIManager>(Handler::MainSettingsToggle, &UIManager::SettingsToggle);
  // Quitting belongs to the engine; the UIManager is only the way to reach it.
  r.On<UIManager>(Handler::MainQuit, std::function<void(UIManager&)>(
                                         [](UIManager& ui) { ui.engine().RequestQuit(); }));
  r.On(Handler::MainLanguageOpen, &UIManager::LanguageWindowOpen);
  r.On(Handler::MainReview, &UIManager::ReviewURLOpen);
  r.On(Handler::MainTerms, &UIManager::OpenTermsOfService);
  r.On(Handler::MainPrivacy, &UIManager::OpenPrivacyPolicy);
  r.On(Handler::MainFeedback, &UIManager::SendMail);
  r.Purchase(Handler::MainShopBuy, &GameManager::BuySpecialBubble);
}

void RegisterMainButtons(Registry& r) {
  r.On(Handler::Pause, &MainButtonManager::OnButton_Pause);
  r.On(Handler::Shortcut, &MainButtonManager::OnButton_Shortcut);
  r.On(Handler::MoreGames, &MainButtonManager::OnButton_MoreGames);
  r.OnInt<MainButtonManager>(Handler::MainTab, &MainButtonManager::OnButton_Main_Tab);
  r.On(Handler::PiggyBank, &MainButtonManager::OnButton_PiggyBank);
  r.On(Handler::PremiumPass, &MainButtonManager::OnButton_PremiumPass);
  r.OnInt<BubbleShooter>(Handler::GameItem, &BubbleShooter::SpecialBubbleReady);
  r.On(Handler::SpecialBubbleCancel, &BubbleShooter::SpecialBubbleCancel);
  // The lambda calls BubbleChangeStart without arguments and drops any result, so that method's
  // signature need not be exactly void().
  r.On<BubbleShooter>(Handler::GameSwap, std::function<void(BubbleShooter&)>(
                                             [](BubbleShooter& s) { s.BubbleChangeStart(); }));
}

// The clear show and the clear and reward windows.
void RegisterLevelClear(Registry& r) {
  r.Popup(Handler::GameClearNext, &PopupManager::OnButton_Game_Clear_Next);
  r.Popup(Handler::GameClearRetry, &PopupManager::OnButton_Game_Clear_Retry);
  r.Popup(Handler::GameClearClose, &PopupManager::OnButton_Game_Clear_Close);
  r.Popup(Handler::GameRewardClose, &PopupManager::OnButton_Game_Reward_Close);
  // The skip goes to the scene's GameManager, so its button needs no popup above it.
  r.On(Handler::GameClearSkip, &GameManager::Clear_Skip);
  r.Popup(Handler::GamePiggySkip, &PopupManager::OnButton_Game_PiggySkip);
}

// The reward window's video offer; rewarded videos for it come later.
void RegisterLevelResults(Registry& r) {
  // The int is declared because this button gives one, even though nothing reads it yet.
  r.Later<int>(Handler::RequestADRewardVideo);
}

// Running out of shots, the fail window and the item window.
void RegisterLevelFail(Registry& r) {
  r.Purchase(Handler::GameOutOfShotsPlus, &GameManager::OnButton_Game_OutOfShots_Plus);
  // The video button asks for a video; only its reward continues.
  r.OnText<GameManager>(Handler::GameOutOfShotsAdsPlus, &GameManager::RequestContinueVideo);
  r.On(Handler::GameOutOfShotsClose, &GameManager::OnButton_Game_OutOfShots_Close);
  r.Purchase(Handler::GameMoreBubbles, &GameManager::OnButton_Game_MoreBubbles);
  r.On(Handler::GameMoreBubblesOpen, &GameManager::MoreBubbleWindowOpen);
  // The handler's name and the method's differ here; this line is what ties the two together.
  r.On(Handler::GameDontGiveUpClose, &GameManager::OnButton_Game_MoreBubbles_Close);
  r.On(Handler::GameFailRetry, &GameManager::OnButton_Game_Fail_Retry);
  r.On(Handler::GameFailClose, &GameManager::OnButton_Game_Fail_Close);
  // With T = PopupManager, OwnerOf searches from the pressed node. The other purchases of this
  // group belong to the scene's GameManager.
  r.Purchase(Handler::GameItemPlus, &PopupManager::OnButton_Game_ItemPlus);
  r.On(Handler::VideoClose, &VideoStandIn::Close);
}

// The lucky and bonus wheels: their lobby buttons and their windows' controls.
void RegisterSpinners(Registry& r) {
  // From the lobby only: a second tap while a wheel opens is dropped.
  r.On<UIManager>(Handler::LuckySpin, std::function<void(UIManager&)>([](UIManager& ui) {
                    if (ui.currentWindow == Window::Main) ui.OpenSpinner(false, 0, std::nullopt);
                  }));
  r.On<UIManager>(Handler::BonusSpin, std::function<void(UIManager&)>([](UIManager& ui) {
                    if (ui.currentWindow == Window::Main)
                      ui.OpenBonusSpinner(false, 0, std::nullopt);
                  }));
  r.Popup(Handler::MainSpinStop, &PopupManager::OnButton_Main_Spin_Stop);
  // Stopping the bonus wheel can be refused for its price, so it goes through Purchase; the lucky
  // wheel's stop above is a plain popup call.
  r.Purchase(Handler::MainBonusSpinStop, &PopupManager::OnButton_Main_Bonus_Spin_Stop);
  r.Popup(Handler::MainSpinRewardClose, &PopupManager::OnButton_Main_Spin_Reward_Close);
  r.Popup(Handler::MainBonusSpinClose, &PopupManager::OnButton_Main_Bonus_Spin_Close);
  r.Popup(Handler::MainSpinClose, &PopupManager::OnButton_Main_Spin_Close);
  r.On(Handler::MainSpinDouble, &UIManager::RequestSpinnerDoubleVideo);
  r.On(Handler::MainSpinTimeSkip, &UIManager::RequestTimeSkipVideo);
}

// The season pass window: its rows' sides (0 free, 1 golden), the bonus bank, the hints.
void RegisterPremiumPass(Registry& r) {
  r.Within(Handler::ClosePremiumPass, &PPPopup::OnButton_ClosePremiumPass);
  // The row is found from the pressed node and passes itself to its popup, which needs to know the
  // row. Only 1 means the golden side: any other number is treated as free.
  r.Within(Handler::PPTake, std::function<void(PPItem&, int)>([](PPItem& row, int track) {
             row.Popup().OnButton_Take(row, track == 1);
           }));
  r.Within(Handler::PPDesc, std::function<void(PPItem&, int)>([](PPItem& row, int track) {
             row.Popup().OnButton_Desc(row, track == 1);
           }));
  r.Within(Handler::PPBonusTake, &PPPopup::OnButton_BonusTake);
  r.Within(Handler::PPBonusDesc, &PPPopup::OnButton_BonusDesc);
  r.Within(Handler::PPInfo, &PPPopup::OnButton_Info);
  r.Within(Handler::PPTutorialClose, &PPPopup::OnButton_TutorialClose);
}

// The bubble tutorial's close.
void RegisterBubbleTutorial(Registry& r) {
  r.Popup(Handler::GameBubbleTutorialOff, &PopupManager::OnButton_Game_BubbleTutorialOff);
}

void RegisterDebugPanel(Registry& r) {
  // All of these act on the scene's GameManager, so in a scene without one a press logs an error
  // and changes nothing.
  r.On(Handler::DebugResetData, &GameManager::OnTouchResetData);
  r.On(Handler::DebugResetTime, &GameManager::OnTouchResetTime);
  r.On(Handler::DebugSetClear, &GameManager::OnTouchSetClear);
  r.On(Handler::DebugPlayLevel, &GameManager::OnTouchPlayLevel);
  r.On(Handler::DebugSetItem, &GameManager::OnTouchSetItem);
  r.On(Handler::DebugSetCoin, &GameManager::OnTouchSetCoin);
  r.On(Handler::DebugSetPiggy, &GameManager::OnTouchSetPiggy);
  r.On(Handler::DebugLevelClear, &GameManager::OnTouchLevelClear);
  r.On(Handler::DebugOutOfShots, &GameManager::OnTouchOutOfShots);
  r.On(Handler::DebugFold, &GameManager::OnTouchDebugFold);
}

// The daily bonus calendar and its gift window; the free-coin ladder and its gift window.
// The lobby's daily puzzle button and the mission rows of its window.
void RegisterDailyPuzzle(Registry& r) {
  r.On(Handler::DailyPuzzle, &DailyPuzzle::OnButton_DailyPuzzle);
  // One handler serves the mission rows: the int that a row's button gives is passed straight on
  // to the method.
  r.OnInt<DailyPuzzle>(Handler::DailyMissionStart, &DailyPuzzle::OnButton_DailyMission_Start);
}

void RegisterDailyRewards(Registry& r) {
  r.On(Handler::DailyBonus, &DailyBonus::OpenCalendar);
  r.On(Handler::DailyBonusCollect, &DailyBonus::OnButton_Collect);
  r.On(Handler::DailyBonusDouble, &DailyBonus::OnButton_Double);
  r.On(Handler::DailyBonusGet, &DailyBonus::OnButton_Get);
  r.On(Handler::FreeCoin, &FreeCoinAlert::OpenAlert);
  // The press only asks for the video. FreeCoinAlert::FreeCoin, which pays the step, is bound to
  // no button here: the video's callback calls it.
  r.On(Handler::FreeCoinVideo, &FreeCoinAlert::FreeCoinVideoShow);
  r.On(Handler::FreeCoinGet, &FreeCoinAlert::OnButton_Get);
}

// The item tutorials' popups: their OK and the taught item's button.
void RegisterItemTutorials(Registry& r) {
  r.Popup(Handler::GameTutorialOff, &PopupManager::OnButton_Game_TutorialOff);
  // This acts on a popup too, so the taught item's button has to lie inside the tutorial's popup
  // and not on the level bar.
  r.Popup(Handler::TutorialItem, &PopupManager::OnButton_TutorialItem);
}

}  // namespace

void RegisterGameHandlers(engine::LayoutHandlers& handlers, const SceneContext& context) {
  // A local is enough: what outlives this call are the functions held by handlers, and they point
  // at context, not at r.
  Registry r(handlers, context);
  RegisterPopups(r);
  RegisterLobbyPages(r);
  RegisterMainButtons(r);
  RegisterLevelClear(r);
  RegisterLevelResults(r);
  RegisterLevelFail(r);
  RegisterDebugPanel(r);
  RegisterDailyRewards(r);
  RegisterSpinners(r);
  RegisterPremiumPass(r);
  RegisterDailyPuzzle(r);
  RegisterItemTutorials(r);
  RegisterBubbleTutorial(r);
}

}  // namespace game
