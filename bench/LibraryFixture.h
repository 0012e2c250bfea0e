#pragma once

#include "core/records/VaviLibrary.h"

// A library shaped like a long-used history: 70 % short texts, 15 % links, 10 % long texts of
// 20–100 KB that carry RTF and HTML, 5 % images with their info. Deterministic for a count.
vavi::VaviLibrary makeBenchLibrary(int itemCount);
