/*
 * Drives a state machine by hand and compares the exact list of hooks its states recorded. Tests
 * add transitions, set the initial state, then call Update and check the current state, the
 * recorded calls and how often each condition was asked. The state objects hold no context of
 * their own: hooks write into the Walker passed to the call, which lets several machines share the
 * same states.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Statemachine.h"

using namespace FSM;

namespace {

struct Walker {
    std::string name;
    std::vector<std::string> calls;
};

// Records each hook in the context it was given, so shared states show whose machine ran them.
struct NamedState : AState<Walker> {
    std::string id;
    explicit NamedState(std::string s) : id(std::move(s)) {}
    void Init(Walker& w) override { w.calls.push_back(id + ".Init"); }
    void Enter(Walker& w) override { w.calls.push_back(id + ".Enter"); }
    void Update(Walker& w) override { w.calls.push_back(id + ".Update"); }
    void Exit(Walker& w) override { w.calls.push_back(id + ".Exit"); }
};

// A condition with a switch and a count of how often it was asked.
struct Switch {
    bool on = false;
    int asked = 0;
    // The condition points back to this Switch, so the Switch must stay where it is for as long as
    // a machine may ask it. Setting `on` later changes the next answer.
    ConditionDelegate Condition() {
        return [this] {
            ++asked;
            return on;
        };
    }
};

class StatemachineTest : public ::testing::Test {
protected:
    // Declared before the machine, which is given their addresses, so they are destroyed after it.
    NamedState idle{"Idle"}, move{"Move"}, attack{"Attack"};
    Statemachine<Walker> fsm;
    Walker walker{"w", {}};

    // Init at `state`, Start, and forget the calls so far.
    void StartAt(AState<Walker>& state) {
        fsm.Init(&state);
        fsm.Start(walker);
        // Drops the initial Enter, so expected lists begin with the first Update.
        walker.calls.clear();
    }
};

TEST_F(StatemachineTest, InitCallsNoHookAndStartEntersTheInitialState) {
    fsm.Init(&idle);
    EXPECT_TRUE(walker.calls.empty());
    EXPECT_EQ(fsm.currentState(), &idle);
    fsm.Start(walker);
    EXPECT_EQ(walker.calls, std::vector<std::string>{"Idle.Enter"});
}

// General transitions are asked first, in the order added, even though the state's own was added
// before them. The search ends at the first that holds, and the new state gets its Update within
// the same call.
TEST_F(StatemachineTest, FirstGeneralTransitionThatHoldsWinsAndLaterOnesAreNotAsked) {
    Switch g1, g2, local;
    g1.on = g2.on = local.on = true;
    fsm.AddTransition(&idle, &attack, local.Condition());
    fsm.AddTransition(&move, g1.Condition());
    fsm.AddTransition(Transition<Walker>{&attack, g2.Condition()});
    StartAt(idle);
    fsm.Update(walker);
    EXPECT_EQ(fsm.currentState(), &move);
    EXPECT_EQ(g2.asked, 0);
    EXPECT_EQ(local.asked, 0) << "general transitions come before the state's own";
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"Idle.Exit", "Move.Enter", "Move.Update"}));
}

TEST_F(StatemachineTest, TransitionToTheCurrentStateHoldsTheMachineThere) {
    struct Case {
        const char* name;
        bool general;  // the holding transition is general, else the state's own
    };
    // A machine is held by a general transition to idle in one case and by idle's own in the
    // other; both must hide the later transition to move.
    for (const Case& c : {Case{"general", true}, Case{"per-state", false}}) {
        Statemachine<Walker> m;
        Walker w{"w", {}};
        Switch hold, later;
        hold.on = later.on = true;
        if (c.general)
            m.AddTransition(&idle, hold.Condition());
        else
            m.AddTransition(&idle, &idle, hold.Condition());
        m.AddTransition(&idle, &move, later.Condition());
        // Without Start there is no Enter to record, so Idle.Update is the only call expected.
        m.Init(&idle);
        m.Update(w);
        EXPECT_EQ(m.currentState(), &idle) << c.name;
        EXPECT_EQ(later.asked, 0) << c.name << ": the search stops at the holding transition";
        EXPECT_EQ(w.calls, std::vector<std::string>{"Idle.Update"}) << c.name << ": no Exit, no Enter";
    }
}

TEST_F(StatemachineTest, EarlierStateTransitionWinsAndOnlyTheCurrentStatesListIsAsked) {
    Switch toMove, toAttack, fromMove;
    toMove.on = toAttack.on = fromMove.on = true;
    fsm.AddTransition(&idle, &move, toMove.Condition());
    fsm.AddTransition(&idle, &attack, toAttack.Condition());
    fsm.AddTransition(&move, &attack, fromMove.Condition());
    StartAt(idle);
    fsm.Update(walker);
    EXPECT_EQ(fsm.currentState(), &move) << "at most one change per Update";
    EXPECT_EQ(toAttack.asked, 0);
    EXPECT_EQ(fromMove.asked, 0);
    // The second Update starts from move, so only now does move's own list count.
    fsm.Update(walker);
    EXPECT_EQ(fsm.currentState(), &attack);
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"Idle.Exit", "Move.Enter", "Move.Update", "Move.Exit",
                                                      "Attack.Enter", "Attack.Update"}));
}

TEST_F(StatemachineTest, StateWithoutTransitionsThatHoldStaysAndUpdates) {
    Switch off, elsewhere;
    elsewhere.on = true;
    fsm.AddTransition(&move, off.Condition());
    fsm.AddTransition(&move, &attack, elsewhere.Condition());  // a list for another state only
    StartAt(idle);
    fsm.Update(walker);
    fsm.Update(walker);
    EXPECT_EQ(fsm.currentState(), &idle);
    // A general transition is asked on every Update whatever the current state, hence once for
    // each of the two.
    EXPECT_EQ(off.asked, 2);
    EXPECT_EQ(elsewhere.asked, 0);
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"Idle.Update", "Idle.Update"}));
}

// Lists added once the machine runs count from the next Update, the current state's too, however
// many states' lists were added around it.
TEST_F(StatemachineTest, TransitionsAddedAfterStartAreTried) {
    Switch toMove, toAttack;
    toMove.on = toAttack.on = true;
    StartAt(idle);
    fsm.AddTransition(&idle, &move, toMove.Condition());
    // Built at full size before any address is taken; growing the vector later would move the
    // states and leave the machine with dangling pointers.
    std::vector<NamedState> others(64, NamedState("Other"));
    Switch never;
    for (NamedState& other : others) fsm.AddTransition(&other, &idle, never.Condition());
    fsm.AddTransition(&move, &attack, toAttack.Condition());
    fsm.Update(walker);
    EXPECT_EQ(fsm.currentState(), &move);
    fsm.Update(walker);
    EXPECT_EQ(fsm.currentState(), &attack);
    EXPECT_EQ(toMove.asked, 1);
    EXPECT_EQ(toAttack.asked, 1);
    EXPECT_EQ(never.asked, 0);
}

// A direct change to the current state runs Exit and Enter again, whereas a transition to it
// leaves the state running undisturbed. No Update follows, since ChangeState alone was called.
TEST_F(StatemachineTest, ChangeStateToTheCurrentStateExitsAndEntersIt) {
    StartAt(idle);
    fsm.ChangeState(walker, &idle);
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"Idle.Exit", "Idle.Enter"}));
}

TEST_F(StatemachineTest, MachinesSharingStatesKeepTheirOwnStateAndContext) {
    Walker a{"a", {}}, b{"b", {}};
    bool aMoves = false;
    Statemachine<Walker> ma, mb;
    // Captured by reference, so the value counts at the time of Update: setting aMoves after Init
    // still moves the first machine.
    ma.AddTransition(&idle, &move, [&] { return aMoves; });
    mb.AddTransition(&idle, &move, [&] { return false; });
    ma.Init(&idle);
    mb.Init(&idle);
    aMoves = true;
    ma.Update(a);
    mb.Update(b);
    EXPECT_EQ(ma.currentState(), &move);
    EXPECT_EQ(mb.currentState(), &idle);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"Idle.Exit", "Move.Enter", "Move.Update"}));
    EXPECT_EQ(b.calls, std::vector<std::string>{"Idle.Update"});
}

// Init supplies the initial state, so both calls need it first and report its absence with a
// logic_error.
TEST_F(StatemachineTest, StartOrUpdateBeforeInitFails) {
    EXPECT_THROW(fsm.Start(walker), std::logic_error);
    EXPECT_THROW(fsm.Update(walker), std::logic_error);
}

TEST_F(StatemachineTest, ConditionFailurePassesOutOfUpdate) {
    fsm.AddTransition(&move, []() -> bool { throw std::runtime_error("bad condition"); });
    StartAt(idle);
    EXPECT_THROW(fsm.Update(walker), std::runtime_error);
    // Conditions are asked before any state is left, so an exception from one leaves the machine
    // where it was.
    EXPECT_EQ(fsm.currentState(), &idle);
}

}  // namespace
