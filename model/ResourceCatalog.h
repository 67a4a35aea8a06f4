#pragma once

#include "model/Failure.h"
#include "model/ProjectedRange.h"
#include "model/ResourceEntry.h"

#include <map>
#include <optional>
#include <string>

class CDib;

// The bitmaps of a console by name, with reference counts. Names are
// compared exactly, byte for byte. The designer loads files into it; the
// runtime fills it from the archive.
class CResourceCatalog {
public:
    // Looks up only: never loads, takes no reference.
    const CDib* Find(const std::string& name) const;
    // Loads the file of that name when it is absent (an entry with no
    // references); null when it does not load. Takes no reference. why
    // (when given) gets the reason a load failed: the bitmap's own
    // refusal (BitmapColorLayout, BitmapCompressed), or BitmapNotLoaded
    // with the name for a file that cannot be opened or read as a bitmap;
    // it is emptied on success.
    const CDib* FindOrLoad(const std::string& name, std::optional<Failure>* why = nullptr);
    // Adds an entry (a present name gets the new bitmap), with no references.
    void Add(const std::string& name, std::unique_ptr<CDib> dib);
    // The runtime's lookup: a successful one counts one reference.
    const CDib* FindCounted(const std::string& name);

    void AddRef(const std::string& name);
    // Removes one reference and returns how many remain; with none left the
    // entry and its bitmap go.
    int Release(const std::string& name);
    int GetRefs(const std::string& name) const;

    // All names in the catalog's order, for range-for: a view over the
    // catalog itself, valid until an entry is added or goes.
    auto Names() const
    {
        return CProjectedRange<Entries::const_iterator, KeyOf>(m_entries.begin(), m_entries.end());
    }
    // The older walk with one position shared by every caller; null at the
    // end. New code walks Names().
    const std::string* GetFirstName();
    const std::string* GetNextName();
    int GetCount() const { return int(m_entries.size()); }
    void RemoveAll() { m_entries.clear(); }

private:
    using Entries = std::map<std::string, CResourceEntry>;
    struct KeyOf {
        const std::string& operator()(const Entries::value_type& entry) const { return entry.first; }
    };

    Entries m_entries;
    std::map<std::string, CResourceEntry>::const_iterator m_walk;
};
