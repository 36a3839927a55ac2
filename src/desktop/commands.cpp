#include "desktop/commands.h"

namespace lumora::desktop {

bool insert_word_into_active_app(const std::string& word) { return insert_word_into_active_app(word, 0); }

}  // namespace lumora::desktop
