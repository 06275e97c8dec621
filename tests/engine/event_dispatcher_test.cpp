/*
 * Drives the director's event dispatcher with hand-made touches and named custom events, and
 * compares the order of the callbacks with an expected list. The fixture starts a fresh scene for
 * each test, and its helpers bind listeners that append a name and a phase letter to one shared
 * log. A touch runs began, moved, ended: what a listener returns from began settles whether it
 * hears the later phases. Many cases remove nodes or listeners in the middle of a dispatch, so who
 * still holds a reference to a node matters to what they exercise.
 */
#include "engine/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace hx {
namespace {

using Log = std::vector<std::string>;

// Asked of the director on each call, so no test keeps a dispatcher pointer across a reset.
EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }

class EventDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
  }
  void TearDown() override { Director::getInstance()->reset(); }

  // A touch listener that writes "<name>.b/.m/.e/.c" for each phase it hears.
  Ref<EventListenerTouchOneByOne> recorder(const std::string& name, bool claim = true, bool swallow = false) {
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The returned value is the claim: a listener that returns false here hears neither moves nor
    // the end of that touch. Swallowing is set apart from it, so tests can combine the two freely.
    l->onTouchBegan = [this, name, claim](Touch*, Event*) {
      log_.push_back(name + ".b");
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ".m"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ".e"); };
    l->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + ".c"); };
    return l;
  }
  // A child node of `parent` with a recording listener bound to it.
  Node* nodeWith(Node* parent, int z, const std::string& name, bool claim = false, bool swallow = false) {
    // The local reference ends with this function, leaving the parent to keep the node alive. The
    // returned raw pointer is good only while the node stays on its parent or the caller holds a
    // reference of its own.
    auto n = Node::create();
    n->setName(name);
    parent->addChild(n, z);
    events()->addEventListenerWithSceneGraphPriority(recorder(name, claim, swallow), n);
    return n;
  }
  void tap(Vec2 p = {10, 10}) {
    events()->handleTouchBegan(0, p);
    events()->handleTouchEnded(0, p);
  }

  Ref<Scene> scene_;
  Log log_;
};

TEST_F(EventDispatcherTest, BeganVisitsListenersFrontToBackInDrawOrder) {
  // Drawn: C(-1), scene, A2(-1), A, A1, B, D(2), then the notification node on top.
  Node* a = nodeWith(scene_, 0, "A");
  nodeWith(scene_, 0, "B");  // same z as A, added later: drawn after, so in front
  nodeWith(scene_, -1, "C");
  nodeWith(scene_, 2, "D");
  nodeWith(a, 0, "A1");
  nodeWith(a, -1, "A2");
  // C has z -1 and is drawn before the scene itself, so S must hear the touch ahead of C, just as
  // A hears it ahead of A2.
  events()->addEventListenerWithSceneGraphPriority(recorder("S", false), scene_);
  auto top = Node::create();
  Director::getInstance()->setNotificationNode(top);
  nodeWith(top, 0, "N");
  // Negative fixed priorities come before everything bound to a node, lowest first, so -9 precedes
  // -5. Positive ones come after the whole scene graph.
  events()->addEventListenerWithFixedPriority(recorder("F+", false), 5);
  events()->addEventListenerWithFixedPriority(recorder("F-", false), -5);
  events()->addEventListenerWithFixedPriority(recorder("F--", false), -9);

  tap();
  // No listener claims or swallows, so a full tap leaves one began from each and no ended.
  EXPECT_EQ(log_, (Log{"F--.b", "F-.b", "N.b", "D.b", "B.b", "A1.b", "A.b", "A2.b", "S.b", "C.b", "F+.b"}));

  // Reordering takes effect on the next touch; ties stay broken by arrival.
  log_.clear();
  // A z of 3 lifts A above D at 2 and takes its children along, so even A2, drawn behind A, now
  // comes before D.
  a->setLocalZOrder(3);
  tap();
  EXPECT_EQ(log_, (Log{"F--.b", "F-.b", "N.b", "A1.b", "A.b", "A2.b", "D.b", "B.b", "S.b", "C.b", "F+.b"}));
}

TEST_F(EventDispatcherTest, HiddenPausedAndDetachedNodesHearNoTouches) {
  Node* hidden = nodeWith(scene_, 0, "H");
  nodeWith(hidden, 0, "H1");  // visible itself, but under a hidden parent
  Node* paused = nodeWith(scene_, 0, "P");
  nodeWith(paused, 0, "P1");  // pausing is per node: the child still hears
  Node* kept = nodeWith(scene_, 0, "K");
  // Removing the node below drops the parent's reference. Without this one the raw pointer would
  // dangle when the node is added again.
  Ref<Node> keepAlive(kept);
  hidden->setVisible(false);
  paused->pause();
  kept->removeFromParent(false);  // off the stage, listeners kept but stopped
  auto loose = Node::create();    // never added: its listener waits for onEnter
  events()->addEventListenerWithSceneGraphPriority(recorder("L"), loose);

  tap();
  EXPECT_EQ(log_, (Log{"P1.b"}));

  log_.clear();
  hidden->setVisible(true);
  paused->resume();
  scene_->addChild(kept);
  scene_->addChild(loose);
  tap();
  // All of these have z 0, so the latest added is in front: L, then K, then P and H with their
  // children ahead of them. L was made with the default claim, the others without, which is why
  // only L hears the end.
  EXPECT_EQ(log_, (Log{"L.b", "K.b", "P1.b", "P.b", "H1.b", "H.b", "L.e"}));
}

TEST_F(EventDispatcherTest, ClaimAndSwallowDecideWhoFollowsTheTouch) {
  struct Case {
    const char* what;
    bool frontClaims, frontSwallows, backClaims;
    Log expected;
  };
  const Case cases[] = {
      {"nobody claims: no moves, no ends", false, false, false, {"F.b", "B.b"}},
      {"front claims without swallowing: both claimers follow", true, false, true,
       {"F.b", "B.b", "F.m", "B.m", "F.e", "B.e"}},
      {"only the back claims", false, false, true, {"F.b", "B.b", "B.m", "B.e"}},
      {"front claims and swallows: the back hears nothing", true, true, true, {"F.b", "F.m", "F.e"}},
      {"swallowing without a claim hides nothing", false, true, true, {"F.b", "B.b", "B.m", "B.e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Run again for each case to get a new scene, since listeners left from the case before would
    // add their own lines to the log.
    SetUp();
    log_.clear();
    nodeWith(scene_, 0, "B", c.backClaims);
    // A z of 1 puts F in front of B, so F decides first whether B gets to hear the touch at all.
    nodeWith(scene_, 1, "F", c.frontClaims, c.frontSwallows);
    events()->handleTouchBegan(0, {5, 5});
    events()->handleTouchMoved(0, {6, 6});
    events()->handleTouchEnded(0, {6, 6});
    EXPECT_EQ(log_, c.expected);
  }
}

TEST_F(EventDispatcherTest, EachFingerFollowsItsOwnClaimer) {
  Log seen;
  auto byFinger = [&](const std::string& name, int finger) {
    auto l = EventListenerTouchOneByOne::create();
    // Claims by finger id. Both listeners are offered each began, and a claim holds for that
    // finger only.
    l->onTouchBegan = [=](Touch* t, Event*) { return t->getId() == finger; };
    l->onTouchMoved = [&seen, name](Touch* t, Event*) {
      // Logs the finger and its vertical step since its own last position, so the move of finger 2
      // from 100 to 130 reads "b2@30". If fingers shared a last position, the later move of finger
      // 1 to 5 would give -125 instead of 5.
      seen.push_back(name + std::to_string(t->getId()) + "@" + std::to_string(int(t->getDelta().y)));
    };
    events()->addEventListenerWithFixedPriority(l, 1);
  };
  byFinger("a", 1);
  byFinger("b", 2);
  events()->handleTouchBegan(1, {0, 0});
  events()->handleTouchBegan(2, {0, 100});
  events()->handleTouchMoved(2, {0, 130});
  events()->handleTouchMoved(1, {0, 5});
  events()->handleTouchMoved(7, {0, 5});  // a finger nobody knows: ignored
  EXPECT_EQ(seen, (Log{"b2@30", "a1@5"}));
}

TEST_F(EventDispatcherTest, ListenersRemovedDuringATouch) {
  // front: claims (maybe swallowing), then does `act` in its began; back: claims.
  enum class Act { RemoveSelf, RemoveBack, RemoveOwnNode, RemoveBackNode };
  struct Case {
    const char* what;
    Act act;
    bool frontSwallows;
    Log expected;
  };
  const Case cases[] = {
      {"self removed, not swallowing: the touch goes on below", Act::RemoveSelf, false, {"F.b", "B.b", "B.e"}},
      {"self removed while swallowing: still swallowed, ended goes nowhere", Act::RemoveSelf, true, {"F.b"}},
      {"the back listener removed before its turn", Act::RemoveBack, false, {"F.b", "F.e"}},
      {"own node removed, not swallowing: the touch goes on below", Act::RemoveOwnNode, false, {"F.b", "B.b", "B.e"}},
      {"the back node removed", Act::RemoveBackNode, false, {"F.b", "F.e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    log_.clear();
    auto back = Node::create();
    scene_->addChild(back, 0);
    auto backListener = recorder("B", true);
    events()->addEventListenerWithSceneGraphPriority(backListener, back);
    auto frontNode = Node::create();
    scene_->addChild(frontNode, 1);
    auto front = recorder("F", true, c.frontSwallows);
    // Replaces the recorder's began but keeps its other callbacks, so an "F.e" in the log still
    // shows whether the front listener hears the end. It captures raw pointers: a listener whose
    // callback held a reference to the listener itself would keep itself alive.
    front->onTouchBegan = [&, raw = front.get(), node = frontNode.get(), backNode = back.get(),
                           backRaw = backListener.get()](Touch*, Event*) {
      log_.push_back("F.b");
      switch (c.act) {
        case Act::RemoveSelf: events()->removeEventListener(raw); break;
        case Act::RemoveBack: events()->removeEventListener(backRaw); break;
        case Act::RemoveOwnNode: node->removeFromParent(); break;
        case Act::RemoveBackNode: backNode->removeFromParent(); break;
      }
      return true;
    };
    events()->addEventListenerWithSceneGraphPriority(front, frontNode);
    // The test gives up its own references so that the scene alone owns the nodes. The removal
    // inside began then takes away their last lasting owner, in the middle of the dispatch.
    frontNode.reset();
    back.reset();

    events()->handleTouchBegan(0, {1, 1});
    Director::getInstance()->drawScene(1 / 60.f);  // removed nodes die here
    events()->handleTouchEnded(0, {1, 1});
    EXPECT_EQ(log_, c.expected);
  }
}

TEST_F(EventDispatcherTest, RemovedGuideLetsTheTouchThroughToTheButtonBelow) {
  // A guide layer: a swallowing full-screen blocker, and in front of it a non-swallowing listener
  // that closes the guide on touch. Once closed, the touch reaches what lies under the guide.
  nodeWith(scene_, 0, "button", true, true);
  auto guide = Node::create();
  scene_->addChild(guide, 100);
  nodeWith(guide, 0, "blocker", true, true);
  auto closer = Node::create();
  guide->addChild(closer, 200);
  auto l = EventListenerTouchOneByOne::create();
  // The closer sits inside the guide, so this removes its own node along with the blocker. The
  // blocker has not had its turn yet and must be skipped, or it would swallow the touch before the
  // button.
  l->onTouchBegan = [&, g = guide.get()](Touch*, Event*) {
    log_.push_back("close");
    g->removeFromParent();
    return true;
  };
  events()->addEventListenerWithSceneGraphPriority(l, closer);
  // Leaves the scene as the guide's owner, so the removal in the callback really lets go of it.
  guide.reset();

  tap();
  // The closer claimed the touch but was removed with the guide, so the end goes to the button
  // alone.
  EXPECT_EQ(log_, (Log{"close", "button.b", "button.e"}));
}

TEST_F(EventDispatcherTest, ClaimerGoneBeforeTheEndHearsNothingMore) {
  Node* holder = nodeWith(scene_, 0, "H", true, true);
  events()->handleTouchBegan(0, {1, 1});
  events()->handleTouchMoved(0, {2, 2});
  // The touch is still down and claimed at this point. Removal must end the claim as well, or the
  // later phases would reach a freed node.
  holder->removeFromParent();
  Director::getInstance()->drawScene(1 / 60.f);  // and the node is freed
  events()->handleTouchMoved(0, {3, 3});
  events()->handleTouchEnded(0, {3, 3});
  EXPECT_EQ(log_, (Log{"H.b", "H.m"}));
  EXPECT_EQ(events()->listenerCount(), 0u);

  // Paused between began and ended: the end is not heard either.
  log_.clear();
  Node* p = nodeWith(scene_, 0, "P", true);
  events()->handleTouchBegan(0, {1, 1});
  // The node stays on the scene here, so being paused is the only reason for the missing "P.e".
  p->pause();
  events()->handleTouchEnded(0, {1, 1});
  EXPECT_EQ(log_, (Log{"P.b"}));
}

TEST_F(EventDispatcherTest, TakeOverCancelsTheOtherClaimers) {
  // The parent's listener hears touches ahead of its children, like a scroll view over buttons.
  auto parent = Node::create();
  scene_->addChild(parent);
  nodeWith(parent, 0, "child", true, true);
  auto watcher = recorder("W", true);
  // By default a child is in front of its parent and would hear the touch first. As the child
  // swallows, the watcher would then hear nothing.
  watcher->setAheadOfChildren(true);
  watcher->onTouchMoved = [&, raw = watcher.get()](Touch* t, Event*) {
    log_.push_back("W.m");
    // Taken over on the first move: the child gets a cancel in place of that move and nothing
    // afterwards. The second move calls this again, and no further cancel is expected.
    events()->takeOverTouch(t->getId(), raw);
  };
  events()->addEventListenerWithSceneGraphPriority(watcher, parent);

  events()->handleTouchBegan(0, {1, 1});
  events()->handleTouchMoved(0, {1, 30});
  events()->handleTouchMoved(0, {1, 40});
  events()->handleTouchEnded(0, {1, 40});
  EXPECT_EQ(log_, (Log{"W.b", "child.b", "W.m", "child.c", "W.m", "W.e"}));
}

TEST_F(EventDispatcherTest, TouchLocationsAndTarget) {
  Node* n = nodeWith(scene_, 0, "n");
  // Drops the recorder that nodeWith bound, leaving the node to the listener made below.
  events()->removeEventListenersForTarget(n);
  Touch seen;
  Node* target = nullptr;
  auto l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch*, Event* e) {
    target = e->getCurrentTarget();
    return true;
  };
  // Copies the touch, so its state at the end can be examined after the dispatch is over.
  l->onTouchEnded = [&](Touch* t, Event*) { seen = *t; };
  events()->addEventListenerWithSceneGraphPriority(l, n);
  events()->handleTouchBegan(3, {10, 20});
  events()->handleTouchMoved(3, {15, 30});
  events()->handleTouchEnded(3, {18, 31});
  EXPECT_EQ(target, n);
  EXPECT_EQ(seen.getId(), 3);
  EXPECT_EQ(seen.getStartLocation(), Vec2(10, 20));
  // The previous location is that of the last move, (15, 30), not the start, because each phase
  // shifts the current location into it.
  EXPECT_EQ(seen.getPreviousLocation(), Vec2(15, 30));
  EXPECT_EQ(seen.getLocation(), Vec2(18, 31));
}

// --- custom events --------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, CustomEventsCarryTheirPayloadByName) {
  std::vector<int> got;
  auto fixed = events()->addCustomEventListener("gameContinue", [&](EventCustom* e) {
    // The payload travels as an untyped pointer, so sender and listener must agree on its type. A
    // dispatch without one arrives as null and is logged as -1.
    got.push_back(e->getUserData() ? *static_cast<int*>(e->getUserData()) : -1);
  });
  ASSERT_NE(fixed, nullptr);
  events()->addCustomEventListener("other", [&](EventCustom*) { got.push_back(99); });
  int two = 2, four = 4;
  events()->dispatchCustomEvent("gameContinue", &two);
  events()->dispatchCustomEvent("gameContinue", &four);
  events()->dispatchCustomEvent("gameContinue");
  events()->dispatchCustomEvent("nobodyListens");
  EXPECT_EQ(got, (std::vector<int>{2, 4, -1}));

  got.clear();
  // Removes one listener through the pointer returned when it was added, while the call for
  // "other" below removes by event name. Together they must bring the count to zero.
  events()->removeEventListener(fixed);
  events()->dispatchCustomEvent("gameContinue", &two);
  events()->removeCustomEventListeners("other");
  events()->dispatchCustomEvent("other");
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(events()->listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, BoundCustomListenersLiveAndDieWithTheirNode) {
  int removed = 0, hidden = 0, dropped = 0, early = 0;
  Node* target = nullptr;
  // Binds a counting listener to a node. The counters and the target are captured by reference, so
  // they must outlive the listeners.
  auto bind = [&](Node* n, int& counter) {
    auto l = EventListenerCustom::create("goldNumChanged", [&counter, &target](EventCustom* e) {
      ++counter;
      target = e->getCurrentTarget();
    });
    events()->addEventListenerWithSceneGraphPriority(l, n);
  };
  auto removedNode = Node::create();
  scene_->addChild(removedNode);
  bind(removedNode, removed);
  auto hiddenNode = Node::create();
  scene_->addChild(hiddenNode);
  hiddenNode->setVisible(false);  // hidden nodes still hear custom events
  bind(hiddenNode, hidden);
  auto droppedNode = Node::create();  // never added, then freed
  bind(droppedNode, dropped);
  auto earlyNode = Node::create();  // bound before it is on stage: heard once it enters
  bind(earlyNode, early);

  events()->dispatchCustomEvent("goldNumChanged");
  // The target is overwritten on each call, so this is the node of whichever listener was called
  // last.
  EXPECT_EQ(target, hiddenNode.get());
  // The test still holds a reference to this node, so its listener must end through the removal
  // and not through the node being freed.
  removedNode->removeFromParent();
  droppedNode.reset();
  scene_->addChild(earlyNode);
  events()->dispatchCustomEvent("goldNumChanged");
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(early, 1);
  // Left are the hidden and the early node's listeners. The other two went with a removal and with
  // a freed node.
  EXPECT_EQ(events()->listenerCount(), 2u);

  // Replacing the scene ends the listeners of everything on it.
  Director::getInstance()->replaceScene(Scene::create());
  // Runs a frame so that the replacement is carried out before the counts are compared.
  Director::getInstance()->drawScene(1 / 60.f);
  events()->dispatchCustomEvent("goldNumChanged");
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(events()->listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringADispatch) {
  Log seen;
  EventListenerCustom* second = nullptr;
  bool added = false;
  events()->addCustomEventListener("e", [&](EventCustom*) {
    seen.push_back("1");
    // The variable is captured by reference and is filled in after this listener is added, but
    // before the first dispatch. On the second dispatch it is already null, and the call is
    // expected to do nothing.
    events()->removeEventListener(second);
    second = nullptr;  // the dispatcher let go of it
    // Without the flag each dispatch would add one more listener.
    if (!added) {
      added = true;
      events()->addCustomEventListener("e", [&](EventCustom*) { seen.push_back("3"); });
    }
  });
  second = events()->addCustomEventListener("e", [&](EventCustom*) { seen.push_back("2"); });
  events()->dispatchCustomEvent("e");
  // The second listener was removed before its turn and the third was added too late for this
  // round, so only the first is heard. The third joins from the next dispatch on.
  EXPECT_EQ(seen, (Log{"1"}));
  seen.clear();
  events()->dispatchCustomEvent("e");
  EXPECT_EQ(seen, (Log{"1", "3"}));

  // A listener that frees its own node (and so itself) mid-dispatch, and one that stops the rest.
  seen.clear();
  auto doomed = Node::create();
  scene_->addChild(doomed);
  events()->addEventListenerWithSceneGraphPriority(
      EventListenerCustom::create("f", [&, raw = doomed.get()](EventCustom*) {
        seen.push_back("doomed");
        raw->removeFromParent();
      }),
      doomed);
  // The scene is now the node's owner, so the removal in the callback frees the node while its
  // listener is running.
  doomed.reset();
  auto stopper = EventListenerCustom::create("f", [&](EventCustom* e) {
    seen.push_back("stop");
    e->stopPropagation();
  });
  // Priority -1 runs before both the bound listener and the late one, so stopping there silences
  // both.
  events()->addEventListenerWithFixedPriority(stopper, -1);
  events()->addCustomEventListener("f", [&](EventCustom*) { seen.push_back("late"); });
  events()->dispatchCustomEvent("f");
  EXPECT_EQ(seen, (Log{"stop"}));
  events()->removeEventListener(stopper);
  seen.clear();
  events()->dispatchCustomEvent("f");
  events()->dispatchCustomEvent("f");
  // The first dispatch removes the doomed listener and must still go on to the late one. The
  // second finds only the late one.
  EXPECT_EQ(seen, (Log{"doomed", "late", "late"}));
}

}  // namespace
}  // namespace hx
