#pragma once

#include "Console.h"
#include "designer/build/BuildMessage.h"

#include <exception>
#include <memory>
#include <string>

class CResourceResolver;

// The message the designer shows when it cannot open a document.
designer::BuildMessage OpenFailure(const std::string& path, const std::exception& error);

// Reads path as the designer opens a project (bitmaps loaded from their
// files, no recovery); reports on standard error what the designer would
// show on the way. Null when it cannot be read.
std::unique_ptr<CConsole> OpenAsDesigner(const std::string& path, CResourceResolver& resolver);
