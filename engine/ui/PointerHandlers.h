#pragma once
// Interfaces a Behaviour implements to receive UI pointer events. The event system calls them
// in the UI phase of the frame, on the main thread, only while the behaviour is active and
// enabled; the data lives for the call only. A handler may destroy or deactivate objects.
//
// Delivery: each event goes to the object hit (the topmost raycast target under the pointer)
// or, when that object has no handler for it, to its nearest parent that has one; every
// handler of that interface on that object gets it. Drag and up go to the objects that got
// the down even when the pointer has left them; click goes to the pressed object when the
// pointer comes up over it without having dragged.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

// Before the first drag event of a press.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

// Each move of a pressed pointer once it has passed the drag threshold.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

// After the up of a press that dragged.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

// The pointer came over the object or one of its children.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

// The pointer left the object and its children, or was lifted.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace engine
