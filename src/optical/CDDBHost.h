#pragma once
// What a CDDB lookup shows while it runs, on the window that runs it (the scan dialog): the
// status panel with its heading and its countdown, and three texts kept for the curious and
// for support (the step, the last reply of the server, the state of the transfer). Called
// on the user-interface thread, also from inside the lookup's waits.

#include <QString>

class CDDBHost {
public:
    virtual ~CDDBHost() = default;

    // The status panel (shown from the first second of a lookup), its heading and the
    // countdown of the seconds left.
    virtual void setLookupPanelVisible(bool visible) = 0;
    virtual void setLookupHeading(const QString& text) = 0;
    virtual void setLookupCountdown(const QString& text) = 0;
    // The step of the lookup ("Ready", "This CD does not exist in the database.", …).
    virtual void setLookupStatus(const QString& text) = 0;
    // The last reply of the server, or its status code alone.
    virtual void setLookupReply(const QString& text) = 0;
    // The state of the transfer ("Connecting to the remote server.", …).
    virtual void setLookupState(const QString& text) = 0;
};
