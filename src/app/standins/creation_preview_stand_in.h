#pragma once
// STAND-IN for what the chat screen uses of the creation preview until it
// lands: the side panel's width rule (the views are CreationPreviewStandIn,
// CreationPanelDividerStandIn and PreviewScreenStandIn).

namespace tavro {

/// total × fraction, kept between 0.35 × total and the larger of that and
/// the smaller of 0.7 × total and total − 389 (the chat keeps 380 beside the
/// divider's 9 while it can).
double creationPanelWidth(double total, double fraction);

}  // namespace tavro
