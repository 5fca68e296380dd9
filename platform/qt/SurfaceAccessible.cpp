#include "platform/qt/Surface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <vector>

// Assistive tools find a program's parts through the widgets, but the windowless controls (labels,
// circles, jumpers, the switch block) are only pixels of their parent's surface. The surface therefore
// answers for them: its accessible children are its own child widgets, then one entry per windowless
// control, described by what the control tells about itself (CM_GETACCESSIBLES).

namespace {

QAccessible::Role QtRoleOf(TAccessibleRole role)
{
    switch (role) {
    case TAccessibleRole::StaticText: return QAccessible::StaticText;
    case TAccessibleRole::Button: return QAccessible::Button;
    case TAccessibleRole::CheckBox: return QAccessible::CheckBox;
    case TAccessibleRole::Graphic: break;
    }
    return QAccessible::Graphic;
}

QAccessible::State QtStateOf(TAccessibleState state)
{
    QAccessible::State qt;
    qt.disabled = (state & asUnavailable) != 0;
    qt.checkable = (state & asCheckable) != 0;
    qt.checked = (state & asChecked) != 0;
    qt.readOnly = (state & asReadOnly) != 0;
    if (state & asHasPopup) {
        qt.hasPopup = true;
        qt.expandable = true;
        qt.expanded = (state & asExpanded) != 0;
        qt.collapsed = !qt.expanded;
    }
    return qt;
}

// One windowless control, or one part of it (a switch of a block). Tools may keep an entry and read it
// again later, so every reading asks the control afresh; a control that is no longer listed (hidden, or
// gone) keeps its last words and is shown as invisible until its surface lets the entry go.
class WindowlessAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    static constexpr int WholeControl = -1;

    WindowlessAccessible(SurfaceWidget* surface, TAccessibleChild data, int part = WholeControl,
                         QAccessibleInterface* whole = nullptr)
        : FSurface(surface), FControl(data.Control), FPart(part), FWhole(whole), FData(std::move(data))
    {
    }

    ~WindowlessAccessible() override
    {
        // The tools' cache owns the parts' entries once they are registered; it may have let some go.
        for (const QAccessible::Id id : FPartIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The control, or nullptr once it is gone (a new control may then live at the same address).
    const QObject* Control() const { return FControl.data(); }
    void SetData(TAccessibleChild data)
    {
        FData = std::move(data);
        FListed = true;
    }

    bool isValid() const override { return !FSurface.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FSurface ? FSurface->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        if (FWhole)
            return FWhole;
        return FSurface ? QAccessible::queryAccessibleInterface(FSurface.data()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<WindowlessAccessible*>& parts = Parts();
        return index >= 0 && static_cast<size_t>(index) < parts.size() ? parts[static_cast<size_t>(index)] : nullptr;
    }
    int childCount() const override { return static_cast<int>(Parts().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<WindowlessAccessible*>& parts = Parts();
        const auto it = std::find(parts.begin(), parts.end(), child);
        return it == parts.end() ? -1 : static_cast<int>(it - parts.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (WindowlessAccessible* part : Parts())
            if (part->rect().contains(x, y))
                return part;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return Current().Name;
        case QAccessible::Description: return Current().Description;
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const QRect& box = Current().Box;
        return FSurface ? QRect(FSurface->mapToGlobal(box.topLeft()), box.size()) : QRect();
    }
    QAccessible::Role role() const override { return QtRoleOf(Current().Role); }
    QAccessible::State state() const override
    {
        QAccessible::State state = QtStateOf(Current().State);
        state.invisible = !FListed || !FSurface || !FSurface->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type != QAccessible::ActionInterface || Current().Action == TAccessibleAction::None)
            return nullptr;
        return static_cast<QAccessibleActionInterface*>(this);
    }
    QStringList actionNames() const override
    {
        switch (Current().Action) {
        case TAccessibleAction::Press: return {pressAction()};
        case TAccessibleAction::Toggle: return {toggleAction()};
        case TAccessibleAction::None: break;
        }
        return {};
    }
    void doAction(const QString& action) override
    {
        if (FSurface && FControl && FListed && actionNames().contains(action))
            FSurface->RunAccessibleAction(FControl.data());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Tells the tools what changed since they were last told: the name, the description, the state;
    // the same for the parts they have seen.
    void AnnounceChanges()
    {
        const TAccessibleChild& now = Current();
        if (now.Name != FTold.Name) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (now.Description != FTold.Description) {
            QAccessibleEvent event(this, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (now.State != FTold.State) {
            const QAccessible::State before = QtStateOf(FTold.State);
            const QAccessible::State after = QtStateOf(now.State);
            QAccessible::State changed;
            changed.disabled = before.disabled != after.disabled;
            changed.checked = before.checked != after.checked;
            changed.expanded = before.expanded != after.expanded;
            changed.collapsed = before.collapsed != after.collapsed;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        }
        FTold = {now.Name, now.Description, now.State};
        for (WindowlessAccessible* part : Parts())
            part->AnnounceChanges();
    }

private:
    const TAccessibleChild& Current() const
    {
        FListed = false;
        if (FSurface && FControl) {
            TAccessibleChildren list = FSurface->AccessibleChildren();
            for (TAccessibleChild& data : list.Children) {
                if (data.Control != FControl)
                    continue;
                if (FPart == WholeControl) {
                    FData = std::move(data);
                    FListed = true;
                } else if (static_cast<size_t>(FPart) < data.Parts.size()) {
                    FData = std::move(data.Parts[static_cast<size_t>(FPart)]);
                    FListed = true;
                }
                break;
            }
        }
        return FData;
    }

    // One entry per part the control lists now; entries of parts it no longer has go.
    const std::vector<WindowlessAccessible*>& Parts() const
    {
        if (FPart != WholeControl)
            return FPartEntries;
        std::vector<TAccessibleChild> parts = Current().Parts;
        while (FPartEntries.size() > parts.size()) {
            FPartEntries.pop_back();
            QAccessible::deleteAccessibleInterface(FPartIds.back());
            FPartIds.pop_back();
        }
        for (size_t i = FPartEntries.size(); i < parts.size(); ++i) {
            auto* part = new WindowlessAccessible(FSurface.data(), std::move(parts[i]), static_cast<int>(i),
                                                  const_cast<WindowlessAccessible*>(this));
            FPartEntries.push_back(part);
            FPartIds.push_back(QAccessible::registerAccessibleInterface(part));
        }
        return FPartEntries;
    }

    QPointer<SurfaceWidget> FSurface;
    QPointer<const QObject> FControl;
    int FPart = WholeControl;
    QAccessibleInterface* FWhole = nullptr;
    mutable TAccessibleChild FData;
    mutable bool FListed = true;
    mutable std::vector<WindowlessAccessible*> FPartEntries;
    mutable std::vector<QAccessible::Id> FPartIds;
    struct Told {
        QString Name;
        QString Description;
        TAccessibleState State = 0;
    };
    Told FTold{FData.Name, FData.Description, FData.State};
};

class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(SurfaceWidget* surface) : QAccessibleWidget(surface, QAccessible::Grouping) {}

    ~SurfaceAccessible() override
    {
        // The tools' cache owns the entries once they are registered; it may have let some go already.
        for (const Entry& entry : FWindowless)
            QAccessible::deleteAccessibleInterface(entry.Id);
    }

    int childCount() const override
    {
        Refresh();
        return QAccessibleWidget::childCount() + static_cast<int>(FWindowless.size());
    }

    QAccessibleInterface* child(int index) const override
    {
        Refresh();
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const size_t windowless = static_cast<size_t>(index - widgets);
        return windowless < FWindowless.size() ? FWindowless[windowless].Interface : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        Refresh();
        for (size_t i = 0; i < FWindowless.size(); ++i)
            if (FWindowless[i].Interface == child)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        return QAccessibleWidget::indexOfChild(child);
    }

    // Child widgets lie above the windowless controls, and a windowless control painted later lies above
    // one painted before it.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        Refresh();
        const QPoint point(x, y);
        for (int i = 0, widgets = QAccessibleWidget::childCount(); i < widgets; ++i)
            if (QAccessibleInterface* child = QAccessibleWidget::child(i); child && child->rect().contains(point))
                return child;
        for (auto it = FWindowless.rbegin(); it != FWindowless.rend(); ++it)
            if (it->Interface->rect().contains(point))
                return it->Interface;
        return nullptr;
    }

    // After the surface was asked to repaint: what changed is told once the current turn of work is
    // done, so that a change and the handlers it runs are told as one.
    void ScheduleAnnouncement()
    {
        if (FAnnouncementPending)
            return;
        FAnnouncementPending = true;
        QMetaObject::invokeMethod(
            widget(),
            [surface = widget()] {
                if (auto* self = dynamic_cast<SurfaceAccessible*>(QAccessible::queryAccessibleInterface(surface)))
                    self->Announce();
            },
            Qt::QueuedConnection);
    }

private:
    void Announce()
    {
        FAnnouncementPending = false;
        Refresh(true);
        for (const Entry& entry : FWindowless)
            entry.Interface->AnnounceChanges();
    }

    struct Entry {
        WindowlessAccessible* Interface = nullptr;
        QAccessible::Id Id = 0;
    };

    // Asks the control again for its windowless children: an entry stays with its control while the
    // control lives, and goes with it.
    void Refresh(bool announce = false) const
    {
        auto* surface = static_cast<SurfaceWidget*>(widget());
        TAccessibleChildren list = surface->AccessibleChildren();
        std::vector<Entry> kept;
        kept.reserve(list.Children.size());
        for (TAccessibleChild& data : list.Children) {
            auto known = std::find_if(FWindowless.begin(), FWindowless.end(),
                                      [&](const Entry& entry) { return entry.Interface->Control() == data.Control; });
            if (known == FWindowless.end()) {
                auto* child = new WindowlessAccessible(surface, std::move(data));
                kept.push_back({child, QAccessible::registerAccessibleInterface(child)});
                if (announce) {
                    QAccessibleEvent event(child, QAccessible::ObjectCreated);
                    QAccessible::updateAccessibility(&event);
                }
                continue;
            }
            known->Interface->SetData(std::move(data));
            kept.push_back(*known);
            FWindowless.erase(known);
        }
        for (const Entry& gone : FWindowless) {
            if (announce) {
                QAccessibleEvent event(gone.Interface, QAccessible::ObjectDestroyed);
                QAccessible::updateAccessibility(&event);
            }
            QAccessible::deleteAccessibleInterface(gone.Id);
        }
        FWindowless = std::move(kept);
    }

    // In the order the surface paints them.
    mutable std::vector<Entry> FWindowless;
    bool FAnnouncementPending = false;
};

QAccessibleInterface* SurfaceAccessibleFactory(const QString&, QObject* object)
{
    if (auto* surface = dynamic_cast<SurfaceWidget*>(object))
        return new SurfaceAccessible(surface);
    return nullptr;
}

} // namespace

TAccessibleChildren SurfaceWidget::AccessibleChildren() const
{
    TAccessibleChildren list;
    if (FWindow) {
        TMessage message{CM_GETACCESSIBLES, 0, reinterpret_cast<intptr_t>(&list), 0};
        FWindow->Send(message);
    }
    return list;
}

void SurfaceWidget::RunAccessibleAction(const QObject* control)
{
    if (FWindow) {
        TMessage message{CM_ACCESSIBLEACTION, 0, reinterpret_cast<intptr_t>(control), 0};
        FWindow->Send(message);
    }
}

void AnnounceWindowlessChanges(QWidget* surface)
{
    if (!QAccessible::isActive() || !dynamic_cast<SurfaceWidget*>(surface))
        return;
    if (auto* accessible = dynamic_cast<SurfaceAccessible*>(QAccessible::queryAccessibleInterface(surface)))
        accessible->ScheduleAnnouncement();
}

void InstallSurfaceAccessibility()
{
    InstallAccessibleFactory<&SurfaceAccessibleFactory>();
}
