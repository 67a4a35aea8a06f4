#pragma once

#include <QEvent>

#include <cstdint>

// The messages the designer's windows post to each other, numbered above
// QEvent::User as the windows' own user messages are numbered. A frame
// travels as its serial number (0: none), so that one removed before the
// event arrives is never touched.
namespace designer {

enum DesignerEvent : int {
    kActivateFrameEvent = QEvent::User + 1124,
    kNewFirstFrameEvent = QEvent::User + 1324,
    kFrameRemovedEvent = QEvent::User + 1424,
    kFrameClosingEvent = QEvent::User + 1524,
    kSetFontStyleEvent = QEvent::User + 1924,
    kSetTextColorEvent = QEvent::User + 2224,
    kShowPositionEvent = QEvent::User + 2324,
    kShowZoomEvent = QEvent::User + 2325,  // the active editor's zoom, in percent
    kCommandEvent = QEvent::User + 273,  // a command posted to run later
};

// An event with two values, as user messages carry them.
class CDesignerEvent : public QEvent {
public:
    CDesignerEvent(DesignerEvent type, std::int64_t first = 0, std::int64_t second = 0)
        : QEvent(QEvent::Type(type)), m_nFirst(first), m_nSecond(second)
    {
    }

    std::int64_t First() const { return m_nFirst; }
    std::int64_t Second() const { return m_nSecond; }

private:
    std::int64_t m_nFirst;
    std::int64_t m_nSecond;
};

}  // namespace designer
