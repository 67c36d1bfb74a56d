#pragma once

// The application's icon, drawn in code: a green badge with a golden ear of grain.

#include <QIcon>

namespace desk {

// The icon at the usual sizes (16 to 256 pixels). Needs a QGuiApplication.
QIcon application_icon();

}  // namespace desk
