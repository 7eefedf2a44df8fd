// Losing the focus (see focus.h).
#include "platform/front/focus.h"

namespace front {

bool FocusLossPauses(const plat::ViewHandlers& view, bool autoPause) {
    return autoPause && view.pausesOnFocusLoss && view.pausesOnFocusLoss();
}

}  // namespace front
