/*
 * Implements the information button. It draws a circle holding an "i" or a character, and a
 * mouse-down opens an asynchronous popup built from its item list. Items are renumbered 1 to n
 * each time the popup is built, and the popup's result is matched back to an item by that number.
 * A chosen item opens its address through the shared ExternalLauncher or runs its action. The
 * callback holds a safe pointer, so a result that arrives after the button is deleted does
 * nothing.
 */
#include "InfoMenu.h"

#include "ExternalLauncher.h"

#include <algorithm>

namespace zr::tz
{
namespace
{
constexpr float outlineThickness = 1.5f;
constexpr float strokeThickness = 1.5f;
/** The drawn "i", as fractions of the button's height: the dot, then the stem. */
constexpr float dotTop = 0.23f;
constexpr float dotBottom = 0.33f;
constexpr float stemTop = 0.4f;
constexpr float stemBottom = 0.75f;
/** Any other text: the character's height as a fraction of the button's, inside an inset. */
constexpr float textHeightRatio = 0.8f;
constexpr int textInsetPx = 3;
} // namespace

InfoMenu::InfoMenu (juce::Component* ownerComponent) : owner (ownerComponent)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

InfoMenu::~InfoMenu() = default;

void InfoMenu::setText (const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void InfoMenu::clearItems()
{
    items.clear();
}

void InfoMenu::addItem (const juce::String& itemText)
{
    // Each item carries -1 until buildMenu numbers it.
    items.add ({itemText, false, {}, -1, {}});
}

void InfoMenu::addItem (const juce::String& itemText, const juce::URL& url)
{
    items.add ({itemText, true, url, -1, {}});
}

void InfoMenu::addItem (const juce::String& itemText, std::function<void()> action)
{
    items.add ({itemText, true, {}, -1, std::move (action)});
}

InfoMenu::Item InfoMenu::getItem (int index) const
{
    // juce::Array's operator[] returns a default-built Item for an index out of range.
    return items[index];
}

juce::PopupMenu InfoMenu::buildMenu()
{
    juce::PopupMenu menu;
    for (int i = 0; i < items.size(); ++i)
    {
        auto& item = items.getReference (i);
        // Ids are reassigned on every build, so they match the most recently built popup.
        item.id = i + 1;
        // For items [text, link, link] the popup reads: text, separator, link, separator, link.
        if (item.enabled)
            menu.addSeparator();
        // Disabled entries show as text lines and cannot be chosen.
        menu.addItem (item.id, item.text, item.enabled, false);
    }
    return menu;
}

void InfoMenu::performItem (int itemId)
{
    // Items not yet numbered carry -1, and a dismissed popup answers 0: neither chooses one.
    if (itemId <= 0)
        return;

    const auto* found =
        std::find_if (items.begin(), items.end(), [itemId] (const Item& item) { return item.id == itemId; });
    if (found == items.end())
        return;

    // A copy: the action may change the item list.
    const auto item = *found;
    if (! item.url.isEmpty())
    {
        // A file address opens the document itself; the launcher never sees it as text.
        if (item.url.isLocalFile())
            ExternalLauncher::getInstance().openDocument (item.url.getLocalFile());
        else
            ExternalLauncher::getInstance().openWebPage (item.url);
        return;
    }
    if (item.action)
        item.action();
}

void InfoMenu::showMenu()
{
    // Without an owner the popup goes into the button's parent.
    auto* parent = owner != nullptr ? owner : getParentComponent();
    // The target is a zero-size area at the button's bottom-left corner, in screen coordinates.
    const auto corner = getScreenPosition().translated (0, getHeight());
    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea (juce::Rectangle<int> (corner.x, corner.y, 0, 0))
                             .withParentComponent (parent);

    buildMenu().showMenuAsync (options,
                               [safeThis = juce::Component::SafePointer<InfoMenu> (this)] (int result)
                               {
                                   // A deleted button makes the pointer null and the choice is
                                   // dropped.
                                   if (safeThis != nullptr)
                                       safeThis->performItem (result);
                               });
}

void InfoMenu::mouseDown (const juce::MouseEvent&)
{
    showMenu();
}

void InfoMenu::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    g.setColour (juce::Colours::white);
    // For a 20 px button the outline spans 0.5 to 19.5 px on each axis.
    g.drawEllipse (0.5f, 0.5f, width - 1.0f, height - 1.0f, outlineThickness);

    if (text == "i")
    {
        const auto x = width * 0.5f;
        // For a 20 px button the dot runs from 4.6 to 6.6 px and the stem from 8 to 15 px.
        g.drawLine (x, height * dotTop, x, height * dotBottom, strokeThickness);
        g.drawLine (x, height * stemTop, x, height * stemBottom, strokeThickness);
        return;
    }

    // For a 20 px button the font is 16 px high, fitted on one line into the 14 px square left by
    // the 3 px inset.
    g.setFont (g.getCurrentFont().withHeight (height * textHeightRatio));
    g.drawFittedText (text, getLocalBounds().reduced (textInsetPx), juce::Justification::centred, 1);
}
} // namespace zr::tz
