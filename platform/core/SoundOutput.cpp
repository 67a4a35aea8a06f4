#include "platform/core/SoundOutput.h"

CSoundOutput::~CSoundOutput() = default;
