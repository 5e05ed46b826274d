#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zr::tz
{
/** The small round information button. A click opens a popup with its items: plain text
    lines, and items that open a web page or a document, or run a function. The popup is
    asynchronous; a choice made after the button is gone is dropped. */
class InfoMenu : public juce::Component
{
public:
    /** One entry of the popup. */
    struct Item
    {
        juce::String text;
        /** False for a plain text line, true for an item with an address or an action. */
        bool enabled = false;
        /** Opened when chosen; empty when none. A "file:" address opens the document. */
        juce::URL url;
        /** The popup's result for this item: -1 when added, numbered 1 to n when the popup
            opens. */
        int id = 0;
        /** Run when chosen and the address is empty. */
        std::function<void()> action;
    };

    /** owner is the component the popup is placed in; with none, the button's parent. */
    explicit InfoMenu (juce::Component* owner);
    ~InfoMenu() override;

    /** What the button shows: "i" is drawn as two strokes, any other text as a character. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void clearItems();
    /** A plain text line, not selectable. */
    void addItem (const juce::String& itemText);
    /** An item that opens the address. */
    void addItem (const juce::String& itemText, const juce::URL& url);
    /** An item that runs the function. */
    void addItem (const juce::String& itemText, std::function<void()> action);

    int getNumItems() const noexcept { return items.size(); }
    /** A copy of the item; an empty, disabled record for an index out of range. */
    Item getItem (int index) const;

    /** Numbers the items 1 to n and builds the popup from them: every selectable item is
        preceded by a separator (none at the very top or after another separator). */
    juce::PopupMenu buildMenu();
    /** Carries out the item with that id: opens its address, else runs its action. An id
        that no item has (0 for a dismissed popup) does nothing. */
    void performItem (int itemId);

    /** Opens the popup below the button's bottom-left corner, inside the owner. */
    void showMenu();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    juce::String text {"?"};
    juce::Array<Item> items;
    juce::Component* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoMenu)
};
} // namespace zr::tz
