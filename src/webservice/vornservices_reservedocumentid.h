#pragma once

namespace kestrane {

class VornController;

// Stand-in until the document reservation call is built: it reports through the controller's
// documentPreparationError that the document cannot be prepared yet, and
// returns 1.
class VornServices_ReserveDocumentID
{
public:
    static int callService(VornController* a_pController);
};

} // namespace kestrane
