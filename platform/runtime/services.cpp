#include "platform/runtime/services.h"

namespace rt {

int button_count(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return 1;
        case Buttons::OKCancel:
        case Buttons::YesNo:
        case Buttons::RetryCancel:
            return 2;
        case Buttons::YesNoCancel:
        case Buttons::AbortRetryIgnore:
            return 3;
    }
    return 1;
}

}  // namespace rt
