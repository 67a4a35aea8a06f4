#pragma once

#include "model/Failure.h"
#include "model/ResourceResolver.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CResourceCatalog;

// The designer's policy: files are loaded into the catalog; a file that
// does not load is offered to recovery, which returns the path of a
// restored file (or nothing).
class CLoadingResolver : public CResourceResolver {
public:
    using Recovery = std::function<bool(const std::string& name, std::string& restored)>;

    explicit CLoadingResolver(CResourceCatalog& catalog, Recovery recovery = {})
        : m_catalog(catalog), m_recovery(std::move(recovery))
    {
    }

    // Replaces the recovery; an empty one offers nothing.
    void SetRecovery(Recovery recovery) { m_recovery = std::move(recovery); }

    const CDib* Resolve(std::string& name) override;
    void Release(const std::string& name) override;
    const CDib* Find(const std::string& name) const override;
    void NoteArchive(const std::optional<std::string>& archivePath) override { m_notedArchive = archivePath; }

    // The archive the console being read names; nothing between reads.
    const std::optional<std::string>& NotedArchive() const { return m_notedArchive; }

    // Why the last Resolve found nothing (see CResourceCatalog::FindOrLoad):
    // the failure of the name it was given, also when recovery was tried.
    // Empty after a Resolve that found its bitmap.
    const std::optional<Failure>& LastFailure() const { return m_lastFailure; }
    // Every name a Resolve found nothing for, in the order met, each once:
    // what a console built now would be without.
    const std::vector<std::string>& FailedNames() const { return m_failedNames; }

private:
    CResourceCatalog& m_catalog;
    Recovery m_recovery;
    std::optional<Failure> m_lastFailure;
    std::optional<std::string> m_notedArchive;
    std::vector<std::string> m_failedNames;
};
