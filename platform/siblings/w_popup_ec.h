#pragma once

// The nutrient-column locator is declared with the raw-material one (w_popup_mc.h).
#include "platform/siblings/w_popup_mc.h"
