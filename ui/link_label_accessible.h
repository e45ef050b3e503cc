#pragma once

// The link label as assistive technology sees it.

namespace drevalo {

// Makes every LinkLabel a link with a press action that does what a click does. Safe to call
// more than once; the first call installs Qt's accessibility factory for it.
void InstallLinkLabelAccessibility();

} // namespace drevalo
