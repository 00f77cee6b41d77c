// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What each control of Configure is for, as screen readers and tooltips tell it.

#include "ui/options/tfrm_options.h"
#include "ui_tfrm_options.h"

namespace quindle {

void TfrmOptions::DescribeControls() {
    ui_->DownloadURL->setAccessibleDescription(tr("Address of the file the download test fetches"));
    ui_->DownloadSize->setAccessibleDescription(
        tr("Bytes the download test reads; filled in from the server when empty"));
    ui_->FTPHost->setAccessibleDescription(tr("FTP server the upload test stores its file on"));
    ui_->FTPPort->setAccessibleDescription(tr("Port of the FTP server, usually 21"));
    ui_->FTPUser->setAccessibleDescription(tr("User name the upload test logs in with"));
    ui_->FTPPass->setAccessibleDescription(tr("Password the upload test logs in with"));
    ui_->FTPDir->setAccessibleDescription(
        tr("Folder on the FTP server for the file; empty: the login's own"));
    ui_->chkSaveResults->setAccessibleDescription(
        tr("Append every completed run's results to the log file"));
    ui_->edtFarEnd->setAccessibleDescription(
        tr("Address of quindle --serve on another machine, such as 192.168.1.20:8642; "
           "leaving the box fills in the download, the upload and latency"));
    ui_->edtFarEnd->setToolTip(
        tr("HOST:PORT of quindle --serve on another machine (port 8642 when none is\n"
           "given), its http:// or https:// address, or a responsiveness\n"
           "configuration's https://HOST/.well-known/nq address. Leaving the box fills\n"
           "in the boxes it stands for; each can still be changed."));
    ui_->OKBtn->setAccessibleDescription(tr("Save the settings and close"));
    ui_->CancelBtn->setAccessibleDescription(tr("Close without saving"));
    ui_->MaxKbps->setAccessibleDescription(tr("Full scale of the speed bars, in kbps"));
    ui_->MaxTestTime->setAccessibleDescription(tr("Time limit of each test, in seconds"));
    ui_->UploadSize->setAccessibleDescription(
        tr("Bytes of data the upload test sends; 0 sends the program file"));
    ui_->edtUploadURL->setAccessibleDescription(
        tr("Where the upload test stores its file; empty: the FTP server above"));
    ui_->edtUploadURL->setToolTip(
        tr("An ftp://, ftps://, sftp://, http:// or https:// address;\n"
           "empty: the FTP server above. The login is the FTP user and password.\n"
           "End an http(s) address with #post to POST instead of PUT."));
    ui_->edtConnections->setAccessibleDescription(
        tr("How many connections each test opens at once, 0 to 32; 0 lets each "
           "test choose"));
    ui_->edtConnections->setToolTip(
        tr("How many connections each test opens at once.\n"
           "More than one fills links that one connection cannot\n"
           "(long distances, loss); the result is their total.\n"
           "0 lets each test choose: it adds connections while they raise the rate."));
    ui_->chkLatency->setToolTip(
        tr("Probes each test's server on new connections: twenty times before\n"
           "the first test, and every 200 ms during each. The results' tooltips\n"
           "and the run's records give the latency, how much it rose under the\n"
           "load (bufferbloat) and its grade."));
    ui_->chkLatency->setAccessibleDescription(
        tr("Measure the round trip to each test's server at rest and during the test"));
    ui_->chkHistory->setToolTip(
        tr("Adds every run's figures to history.jsonl beside the log, whether or\n"
           "not the results are saved to the log file: one JSON line each, as\n"
           "quindle --run --json writes them."));
    ui_->chkHistory->setAccessibleDescription(
        tr("Add every run's figures to the history file beside the log"));
    ui_->edtInterface->setAccessibleDescription(
        tr("Network interface or local address every connection leaves by; empty: the "
           "system's choice"));
    ui_->edtInterface->setToolTip(
        tr("The way out every connection and latency probe takes, on a machine\n"
           "with two uplinks: an interface such as eth0 or wlan0, or a local address.\n"
           "Empty: the system's choice."));
    ui_->cboAddressFamily->setAccessibleName(tr("Address family"));
    ui_->cboAddressFamily->setAccessibleDescription(
        tr("Whether the tests use IPv4 addresses, IPv6 addresses or either"));
    ui_->chkDownload->setAccessibleDescription(tr("Perform the downstream test"));
    ui_->chkUpload->setAccessibleDescription(tr("Perform the upstream test"));
}

}  // namespace quindle
