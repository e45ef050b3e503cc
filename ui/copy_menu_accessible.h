#pragma once

// The copy menu's items as assistive technology sees them.

class QAction;

namespace drevalo {

// Gives `item` (an item of a QMenu) an accessible menu item that reads as Qt's own and adds
// the item's tooltip as its description: what the item copies, which its short caption does
// not say. Safe to call for any number of items; the first call installs Qt's accessibility
// factory for them.
void GiveMenuItemDescription(QAction* item);

} // namespace drevalo
