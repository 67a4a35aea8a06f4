/*
 * Replaces file names in a frame, its images and its links according to a map from old name to
 * new. Execute searches the frame and lists each field that names a moved file, with the name
 * before and after. Redo and Undo then walk that list and write one name or the other through Set,
 * without searching again. The list holds plain object pointers, so the objects must outlive the
 * command.
 */
#include "designer/undo/RepointResourcesCmd.h"

#include "model/ConsoleFrame.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ObjectProps.h"

namespace designer {

CRepointResourcesCmd::CRepointResourcesCmd(CConsoleFrame& frame, std::map<std::string, std::string> moved)
    : m_frame(frame), m_moved(std::move(moved))
{
}

bool CRepointResourcesCmd::Execute()
{
    // The changes are found once: undo and redo find the frame as this
    // step left it, with the same objects.
    m_changes.clear();
    // Records a change without making it. Each name is looked up once, so replacements do not
    // chain: with a to b and b to c in the map, a field naming a becomes b.
    const auto note = [&](CScreenObject* object, Field field, const std::string& name) {
        const auto it = m_moved.find(name);
        if (!name.empty() && it != m_moved.end())
            m_changes.push_back({object, field, name, it->second});
    };
    note(nullptr, Field::Background, m_frame.Background().GetImageName());
    // A sound name counts only while its flag is set; one left behind a cleared flag is not
    // changed. The link sounds below follow the same rule.
    if (m_frame.m_bHasSound)
        note(nullptr, Field::Sound, m_frame.m_strSound);
    for (CScreenObject* object : m_frame.Objects()) {
        if (object->GetType() == kImageObject) {
            const auto& image = static_cast<const CImageObject&>(*object);
            note(object, Field::Image, image.GetImageName());
            if (image.HasHilite())
                note(object, Field::Hilite, image.GetHiliteName());
        } else if (object->GetType() == kLinkObject) {
            const auto& link = static_cast<const CLinkObject&>(*object);
            if (link.m_bHasOverSound)
                note(object, Field::OverSound, link.m_strOverSound);
            if (link.m_bHasClickSound)
                note(object, Field::ClickSound, link.m_strClickSound);
        }
    }
    // Applies the list just built, and returns false when it is empty.
    return Redo();
}

bool CRepointResourcesCmd::Undo()
{
    for (const Change& change : m_changes)
        Set(change, change.before);
    return !m_changes.empty();
}

bool CRepointResourcesCmd::Redo()
{
    for (const Change& change : m_changes)
        Set(change, change.after);
    return !m_changes.empty();
}

void CRepointResourcesCmd::Set(const Change& change, const std::string& name) const
{
    switch (change.field) {
    case Field::Background: m_frame.Background().SetImage(name); return;
    case Field::Sound: m_frame.m_strSound = name; return;
    case Field::Image:
    case Field::Hilite: {
        // The record is read afresh for each change. When both files of an image change, the
        // second SetProps would otherwise put the old name of the first one back.
        ObjectProps props;
        change.object->GetProps(props);
        (change.field == Field::Image ? props.imageFile : props.hiliteImageFile) = name;
        change.object->SetProps(props);
        return;
    }
    // The casts to CLinkObject hold because Execute records these two fields only for objects of
    // type kLinkObject.
    case Field::OverSound: static_cast<CLinkObject*>(change.object)->m_strOverSound = name; return;
    case Field::ClickSound: static_cast<CLinkObject*>(change.object)->m_strClickSound = name; return;
    }
}

}  // namespace designer
