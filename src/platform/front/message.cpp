// The message box's text (see message.h).
#include "platform/front/message.h"

#include "platform/platform.h"

namespace front {

std::string MessageText(std::string_view cp932Text, std::FILE* log) {
    std::string text = plat::Cp932ToUtf8(cp932Text);
    if (log) std::fprintf(log, "Kelpo: %s\n", text.c_str());
    return text;
}

}  // namespace front
