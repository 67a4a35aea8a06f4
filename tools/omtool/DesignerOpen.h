#pragma once

#include "model/Console.h"
#include "model/LoadingResolver.h"
#include "model/ResourceCatalog.h"
#include "designer/builder/BuildMessage.h"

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

// A project read as the designer opens it, with the catalog its bitmaps
// were loaded into.
struct OpenedProject {
    CResourceCatalog catalog;
    CLoadingResolver resolver{catalog};
    std::unique_ptr<CConsole> console;
};

// OpenAsDesigner into a catalog of its own; null when it cannot be read.
std::unique_ptr<OpenedProject> OpenProject(const std::string& path);
