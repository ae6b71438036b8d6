#pragma once
// The web addresses the about dialog opens. Their bases and the maker's
// payment account are settings of the build (site.cfg keys directory_home,
// audio_home, maker_home, donate_base, donate_account, update_base); only
// the paths and queries below are fixed.

#include <QString>

struct SiteConfig;

struct AboutLinks {
    QString directoryHome;
    QString audioHome;
    QString makerHome;
    QString donateBase;
    QString donateAccount;
    QString updateBase;

    // Built-in defaults, each replaced by its site.cfg key when that holds an
    // http(s) address (an account: any text without blanks). The
    // directory's home defaults to the directory's own address.
    static AboutLinks fromSiteConfig(const SiteConfig& config);

    // The donation form of the payment service.
    QString donationAddress() const;
    // The maker's update page for the given version text ("1.1.5").
    QString updateAddress(const QString& version) const;
};
