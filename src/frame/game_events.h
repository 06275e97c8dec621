#pragma once
// The game's custom events: every name in one place, each with its payload type, so a sender and
// its listeners cannot disagree on either. Events without a payload are `Signal`s; "gameContinue"
// carries the int code that says where the extra shots came from.
//
//   events::send(events::goldNumChanged);
//   events::listen(this, events::gameContinue, [this](int code) { onGameContinue(code); });
//
// Listeners made with `listen` are bound to their owner node: they hear events only while the owner
// is in the running scene and are removed with it. Everything runs on the engine thread.
#include <functional>

namespace hx {
class EventListenerCustom;
class Node;
}  // namespace hx

namespace hexpop::events {

// An event with no payload.
struct Signal {
  const char* name;
};

// An event whose payload is one int, valid only while its listeners run.
struct IntEvent {
  const char* name;
};

// Gold total changed (every gold change); gold labels show the new total.
inline constexpr Signal goldNumChanged{"goldNumChanged"};
// A tool was bought; the tool bar's stock labels refresh.
inline constexpr Signal toolNumChanged{"toolNumChanged"};
// Extra shots granted: 1 gold continue, 2 video continue, 3 bought shots, 4 the cannon's video.
inline constexpr IntEvent gameContinue{"gameContinue"};
// A tutorial guide closed.
inline constexpr Signal leaderClose{"leaderClose"};
// The settings strip closed; the settings button shows again.
inline constexpr Signal pauseLayerRemoved{"pauseLayerRemoved"};
// The host's exit dialog was confirmed.
inline constexpr Signal exitSure{"exitSure"};
// The player rated the game; the rating button hides.
inline constexpr Signal userRated{"userRated"};
// A rewarded video became available.
inline constexpr Signal videoInitSuccess{"VideoInitSuccess"};
// Reward 11: the treasure chest opens.
inline constexpr Signal openBox{"openBox"};
// Reward 12: lives refill to the maximum.
inline constexpr Signal lifeReFill{"lifeReFill"};
// Reward 14: the level reward becomes 125 gold.
inline constexpr Signal goldRewardVideo{"goldRewardVideo"};
// Rewards 16..21: the free-gold cooldown starts (the coins pay the gold themselves).
inline constexpr Signal videoGoldSuccess{"VideoGoldSuccess"};
// Reward 26: a paid spin of the lucky wheel starts.
inline constexpr Signal spinVideo{"SpinVideo"};
// The lucky wheel finished a spin; the map's spin counter refreshes.
inline constexpr Signal updateSpin{"updateSpin"};
// The host says the app is back in front.
inline constexpr Signal appResume{"appResume"};
// Video rewards that the host can send but no screen uses.
inline constexpr Signal rewardDoubleVideo{"RewardDoubleVideo"};
inline constexpr Signal daliyDoubleVideo{"DaliyDoubleVideo"};
inline constexpr Signal luckyVideo{"LuckyVideo"};
inline constexpr Signal mambaVideo{"MambaVideo"};

void send(Signal event);
void send(IntEvent event, int value);

// A listener bound to owner (see above); returns it so the owner may remove it early.
hx::EventListenerCustom* listen(hx::Node* owner, Signal event, std::function<void()> handler);
// A payload missing from an IntEvent (a foreign sender) is logged and not delivered.
hx::EventListenerCustom* listen(hx::Node* owner, IntEvent event, std::function<void(int)> handler);

}  // namespace hexpop::events
