#include "flow/flow_classes.hpp"

#include "flow/instruction.hpp"
#include "flow/level_handler.hpp"
#include "flow/level_load.hpp"
#include "flow/loading_bar.hpp"
#include "flow/main_selection.hpp"
#include "flow/my_menu.hpp"

namespace outrigger {

void registerFlowClasses(ClassRegistry& registry) {
    registry.add<MyMenu>("MyMenu");
    registry.add<Main>("Main");
    registry.add<LevelHandler>("LevelHandler");
    registry.add<LevelLoad>("LevelLoad");
    registry.add<Instruction>("Instruction");
    registry.add<LoadingBar>("LoadingBar");
}

}  // namespace outrigger
