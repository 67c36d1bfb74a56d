#include "platform/office/insertstring.h"

namespace office {

int insertstring(WordObject& word, const rt::Value& text) {
    Selection& sel = word.Application().Selection();
    if (text.is_null()) return 1;
    sel.TypeText(text);
    return 1;
}

}  // namespace office
