#pragma once
// The designer data embedded into the binary at build time (generated from data/).

#include "platform/Resources.h"

namespace content
{
const eng::EmbeddedResource* EmbeddedResources();
}
