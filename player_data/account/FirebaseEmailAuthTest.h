#pragma once
// Developer probe of e-mail sign-in, for developer builds only (TANGLORY_DEVTOOLS): release
// builds do not have the class at all. The e-mail and password are
// settings filled in on the object; no account is built into the program, and the probe does
// nothing while either is empty. E-mails reach the log only masked; the password never does.
//
// This platform's authentication service has no e-mail/password accounts of their own: the
// sign-in goes through the service's "password" credential (the service keeps only a digest of
// it), which signs in to the account holding that e-mail and password, or makes one. There is no
// separate account creation, so the create step after a failed sign-in reports that it is not
// offered.
#if defined(TANGLORY_DEVTOOLS)
#define TANGLORY_EMAIL_AUTH_PROBE 1
#else
#define TANGLORY_EMAIL_AUTH_PROBE 0
#endif

#if TANGLORY_EMAIL_AUTH_PROBE
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

class FirebaseEmailAuthTest : public platform::Behaviour {
  public:
    std::string testEmail;
    std::string testPassword;
    bool createIfNotExists = true;

    // Once per object, when the analytics backend is ready; completes when the probe has logged.
    platform::Task<> Run();
    bool Ran() const { return _ran; }

  protected:
    void Start() override;

  private:
    bool _ran = false;
};
#endif
