/*
 * Checks that the no-connection panel starts hidden and changes when CheckInternet is called, not
 * when the network does. The test sets the reachability the engine reports, calls the check itself
 * and looks at whether the panel's object is active.
 */
#include <gtest/gtest.h>

#include "PanelsTestSupport.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "services/NoInternetManager.h"

using namespace panelstest;
using engine::NetworkReachability;

namespace {

TEST(NoInternetManager, ThePanelFollowsTheNetworkAtEachCheck) {
    engine::Engine engine;
    engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
    QSManager& root = MakeServiceTree();
    NoInternetManager& manager = *root.noInternetManager;
    ASSERT_TRUE(manager.canvas);
    EXPECT_FALSE(manager.canvas->activeSelf()) << "hidden on creation, whatever the network";
    EXPECT_TRUE(manager.canvas->GetComponent<engine::Canvas>()) << "the panel is a canvas of its own";
    engine.Frame(FRAME);
    EXPECT_FALSE(manager.canvas->activeSelf()) << "nothing changes it between checks";

    // NotReachable twice in a row shows that a second check does not toggle the panel off; after
    // that each kind of connection, local and carrier, has to hide a panel that is showing.
    const std::pair<NetworkReachability, bool> steps[] = {
        {NetworkReachability::NotReachable, true},
        {NetworkReachability::NotReachable, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, false},
        {NetworkReachability::NotReachable, true},
        {NetworkReachability::ReachableViaCarrierDataNetwork, false},
    };
    for (const auto& [reachability, shown] : steps) {
        engine::Application::SetInternetReachability(reachability);
        manager.CheckInternet();
        EXPECT_EQ(manager.canvas->activeSelf(), shown) << engine::EnumToString(reachability);
    }
}

}  // namespace
