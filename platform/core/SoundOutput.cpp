#include "SoundOutput.h"

CSoundOutput::~CSoundOutput() = default;
