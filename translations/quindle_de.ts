<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TfrmMain</name>
    <message>
        <source>Quindle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downstream Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upstream Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>© The Quindle developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the speed test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure testing options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View log of previous tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get help for this program</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <source>Configure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downstream Testing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perform this test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upstream Testing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum Test Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save results to log file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larger Tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 sends the program file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 to 32; 0 chooses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure latency at rest and under load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep a history of every run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quindle</name>
    <message>
        <source>Testing downstream speed...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing upstream speed...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency probes (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lost probes (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No samples of this transfer were recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not measured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every byte asked for moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ended by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steady rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peer address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency at rest, median</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency at rest, minimum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency at rest, jitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency at rest, lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency under load, median</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency under load, increase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Responsiveness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 RPM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoothed round trip (TCP)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retransmitted segments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download&apos;s rate through the run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The upload&apos;s rate through the run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not recorded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 %3 throughout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 to %3 %4, mostly near %5 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no latency probes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 latency probes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, all lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, median %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>During the download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>During the upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 ms under load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, grade %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Stopped before the end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Under load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mbits/sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kbits/sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed test cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The speed test was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed test complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No test was run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--settings needs a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--prometheus needs a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--output needs a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--json, --csv, --prometheus and --output go with --run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--json and --csv cannot be used together</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the settings file %1 could not be read (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the settings file %1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--prometheus %1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--prometheus %1 is the settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--prometheus %1 is the results log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the results could not be written to %1 (%2); nothing of them was left there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the results could not be written: standard output is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the results could not be written to standard output (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the figures could not be written to %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing is configured to test in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the upload test cannot run: the FTP password in %1 cannot be opened (its key file must be a private file of your own)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the run could not be added to the history file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quindle: no display was found (DISPLAY or WAYLAND_DISPLAY); quindle --run runs the tests without a window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;quindle --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency at rest %1 (jitter %2, %3 % lost)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency under load %1, %2 more, %3 RPM, grade %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; under load %1, %2 more, %3 RPM, grade %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: quindle [--settings FILE]
       quindle --run [--settings FILE] [--json | --csv | --csv-header]
                     [--output FILE] [--prometheus FILE]
       quindle --csv-header
       quindle --serve [--listen ADDRESS:PORT] [--tls-cert FILE --tls-key FILE]
                       [--max-bytes N] [--max-connections N] [--timeout SECONDS]
                       [--max-seconds SECONDS]

Without --run, opens the window. With --run, performs the configured tests
without a window and prints the results. With --serve, answers other copies&apos;
tests over HTTP as their far end, without a window (&apos;quindle --serve --help&apos;).

  --run              perform the configured tests without a window
  --settings FILE    use this settings file instead of the usual one
  --json             print the results as one JSON object on one line
  --csv              print the results as one CSV line (RFC 4180)
  --csv-header       the same, after a line with the field names; without
                     --run, only that line
  --output FILE      append the results to FILE instead of printing them,
                     each run&apos;s whole or not at all
  --prometheus FILE  also write the figures for node_exporter&apos;s textfile
                     collector to FILE (a regular file, replaced in one step)
  --help             print this help
  --version          print the version

Exit status of --run: 0 every configured test ran complete, 1 a test failed or
was incomplete, 2 a usage or settings error (nothing configured included),
130 stopped by SIGINT, 143 by SIGTERM, 129 by SIGHUP.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2%  %3 bytes  %4  %5 s left</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quindle::DetailsView</name>
    <message>
        <source>Started on %1 at %2, version %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The run was stopped before it ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details of the Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chart of the download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chart of the upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figures of the download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figures of the upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Figures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections of the download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections of the upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download, not run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload, not run</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quindle::HistoryWindow</name>
    <message>
        <source>1 run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>median %1, 80 % of runs between %2 and %3 (%4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History of Every Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Range:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Target:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rates over time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latency over time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the history...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history file is large: only its latest runs are shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 damaged line of the history file was skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 damaged lines of the history file were skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All targets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Latency under load: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No run has been recorded yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No run in this range.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the Range as CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quindle::TfrmMain</name>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downstream bit rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downstream byte rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upstream bit rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upstream byte rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downstream speed bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upstream speed bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress of the test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full scale of the speed bar, in kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom of the speed bar&apos;s scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit of the speed bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the maker&apos;s web site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click Configure to choose a server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Details of the Last Run...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click for the details of the last run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details of the &amp;Upload...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details of the &amp;Download...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quindle::TfrmOptions</name>
    <message>
        <source>Full scale of the speed bars, in kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time limit of each test, in seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes of data the upload test sends; 0 sends the program file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where the upload test stores its file; empty: the FTP server above</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An ftp://, ftps://, sftp://, http:// or https:// address;
empty: the FTP server above. The login is the FTP user and password.
End an http(s) address with #post to POST instead of PUT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How many connections each test opens at once, 0 to 32; 0 lets each test choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How many connections each test opens at once.
More than one fills links that one connection cannot
(long distances, loss); the result is their total.
0 lets each test choose: it adds connections while they raise the rate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Probes each test&apos;s server on new connections: twenty times before
the first test, and every 200 ms during each. The results&apos; tooltips
and the run&apos;s records give the latency, how much it rose under the
load (bufferbloat) and its grade.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure the round trip to each test&apos;s server at rest and during the test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adds every run&apos;s figures to history.jsonl beside the log, whether or
not the results are saved to the log file: one JSON line each, as
quindle --run --json writes them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add every run&apos;s figures to the history file beside the log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perform the downstream test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perform the upstream test</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quindle::help::engine::ChmBrowser</name>
    <message>
        <source>&lt;p&gt;This page is not in the help file.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quindle::help::engine::HelpWindow</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help topic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a keyword</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
