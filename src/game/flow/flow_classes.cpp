/*
 * Binds the flow's component classes to the names the registry knows them by; a new flow component
 * needs its header included here and a line in the function below.
 */
#include "flow/flow_classes.hpp"

#include "flow/best_run_choice.hpp"
#include "flow/best_run_watch.hpp"
#include "flow/chosen_level_mark.hpp"
#include "flow/coin_counter.hpp"
#include "flow/completion_zones.hpp"
#include "flow/game_handler.hpp"
#include "flow/instruction.hpp"
#include "flow/level_handler.hpp"
#include "flow/level_load.hpp"
#include "flow/loading_bar.hpp"
#include "flow/main_selection.hpp"
#include "flow/my_menu.hpp"
#include "flow/start_pose.hpp"
#include "flow/timerr.hpp"

namespace outrigger {

void registerFlowClasses(ClassRegistry& registry) {
    registry.add<MyMenu>("MyMenu");
    registry.add<Main>("Main");
    registry.add<LevelHandler>("LevelHandler");
    registry.add<LevelLoad>("LevelLoad");
    registry.add<Instruction>("Instruction");
    registry.add<LoadingBar>("LoadingBar");
    registry.add<GameHandler>("GameHandler");
    // The strings repeat the class names letter for letter, odd capitals included, so a class
    // renamed in code still keeps its registered name unless the string changes too.
    registry.add<COINcOUNTER>("COINcOUNTER");
    registry.add<Timerr>("Timerr");
    // The zones are added one by one; their shared base, CompletionZone, has no describe of its
    // own and is not registered.
    registry.add<Lvl_Cmplt_Reached>("Lvl_Cmplt_Reached");
    registry.add<Lvl_Cmplt_Bridge>("Lvl_Cmplt_Bridge");
    registry.add<Complt_Wth_LOad>("Complt_Wth_LOad");
    registry.add<StartPose>("StartPose");
    registry.add<ChosenLevelMark>("ChosenLevelMark");
    registry.add<BestRunChoice>("BestRunChoice");
    registry.add<BestRunWatch>("BestRunWatch");
}

}  // namespace outrigger
