<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TfrmMain</name>
    <message>
        <source>Quindle</source>
        <translation>Quindle</translation>
    </message>
    <message>
        <source>Downstream Speed</source>
        <translation>Download-Geschwindigkeit</translation>
    </message>
    <message>
        <source>kbps</source>
        <translation>kbps</translation>
    </message>
    <message>
        <source>Upstream Speed</source>
        <translation>Upload-Geschwindigkeit</translation>
    </message>
    <message>
        <source>© The Quindle developers</source>
        <translation>© Die Quindle-Entwickler</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Start the speed test</source>
        <translation>Den Geschwindigkeitstest starten</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Configure testing options</source>
        <translation>Die Testoptionen festlegen</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>View log of previous tests</source>
        <translation>Das Protokoll früherer Tests anzeigen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Get help for this program</source>
        <translation>Hilfe zu diesem Programm</translation>
    </message>
    <message>
        <source>Run &lt;b&gt;quindle --serve&lt;/b&gt; on another machine and type its address in Configure, or choose your own servers.</source>
        <translation>Starten Sie &lt;b&gt;quindle --serve&lt;/b&gt; auf einem anderen Rechner und geben Sie dessen Adresse unter „Optionen“ ein, oder wählen Sie eigene Server.</translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <source>Configure</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Downstream Testing</source>
        <translation>Download-Test</translation>
    </message>
    <message>
        <source>Download URL</source>
        <translation>Download-URL</translation>
    </message>
    <message>
        <source>Download Bytes</source>
        <translation>Download-Bytes</translation>
    </message>
    <message>
        <source>Perform this test</source>
        <translation>Test durchführen</translation>
    </message>
    <message>
        <source>Upstream Testing</source>
        <translation>Upload-Test</translation>
    </message>
    <message>
        <source>FTP Host</source>
        <translation>FTP-Server</translation>
    </message>
    <message>
        <source>FTP Port</source>
        <translation>FTP-Port</translation>
    </message>
    <message>
        <source>FTP User Name</source>
        <translation>FTP-Benutzer</translation>
    </message>
    <message>
        <source>FTP Password</source>
        <translation>FTP-Passwort</translation>
    </message>
    <message>
        <source>FTP Directory</source>
        <translation>FTP-Ordner</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Maximum Speed</source>
        <translation>Skalenende</translation>
    </message>
    <message>
        <source>kbps</source>
        <translation>kbps</translation>
    </message>
    <message>
        <source>Maximum Test Time</source>
        <translation>Max. Testdauer</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Save results to log file</source>
        <translation>Protokoll führen</translation>
    </message>
    <message>
        <source>Upload Bytes</source>
        <translation>Upload-Bytes</translation>
    </message>
    <message>
        <source>0 sends the program file</source>
        <translation>0 sendet die Programmdatei</translation>
    </message>
    <message>
        <source>Upload URL</source>
        <translation>Upload-URL</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>0 to 32; 0 chooses</source>
        <translation>0 bis 32; 0 wählt selbst</translation>
    </message>
    <message>
        <source>Measure latency at rest and under load</source>
        <translation>Latenz in Ruhe und unter Last messen</translation>
    </message>
    <message>
        <source>Keep a history of every run</source>
        <translation>Verlauf aller Messungen führen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Where to Test</source>
        <translation>Wohin testen</translation>
    </message>
    <message>
        <source>Far end</source>
        <translation>Gegenstelle</translation>
    </message>
    <message>
        <source>How to Test</source>
        <translation>Wie testen</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>IPv4 or IPv6</source>
        <translation>IPv4 oder IPv6</translation>
    </message>
    <message>
        <source>IPv4 only</source>
        <translation>nur IPv4</translation>
    </message>
    <message>
        <source>IPv6 only</source>
        <translation>nur IPv6</translation>
    </message>
</context>
<context>
    <name>quindle</name>
    <message>
        <source>Testing downstream speed...</source>
        <translation>Download wird getestet...</translation>
    </message>
    <message>
        <source>Testing upstream speed...</source>
        <translation>Upload wird getestet...</translation>
    </message>
    <message>
        <source>Testing Complete.</source>
        <translation>Test abgeschlossen.</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Latency probes (%1)</source>
        <translation>Latenzproben (%1)</translation>
    </message>
    <message>
        <source>Lost probes (%1)</source>
        <translation>Verlorene Proben (%1)</translation>
    </message>
    <message>
        <source>No samples of this transfer were recorded.</source>
        <translation>Von dieser Übertragung wurden keine Messwerte aufgezeichnet.</translation>
    </message>
    <message>
        <source>Time (s)</source>
        <translation>Zeit (s)</translation>
    </message>
    <message>
        <source>not measured</source>
        <translation>nicht gemessen</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Every byte asked for moved</source>
        <translation>Alle angeforderten Bytes übertragen</translation>
    </message>
    <message>
        <source>The data ended</source>
        <translation>Ende der Daten</translation>
    </message>
    <message>
        <source>The time limit</source>
        <translation>Zeitlimit</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>A failure</source>
        <translation>Ein Fehler</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Vollständig</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Ended by</source>
        <translation>Beendet durch</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Steady rate</source>
        <translation>Rate ohne Anlauf</translation>
    </message>
    <message>
        <source>Connect time</source>
        <translation>Verbindungsaufbau</translation>
    </message>
    <message>
        <source>First byte</source>
        <translation>Erstes Byte</translation>
    </message>
    <message>
        <source>Login reply</source>
        <translation>Antwort auf Anmeldung</translation>
    </message>
    <message>
        <source>Peer address</source>
        <translation>Adresse der Gegenstelle</translation>
    </message>
    <message>
        <source>Latency at rest, median</source>
        <translation>Latenz in Ruhe, Median</translation>
    </message>
    <message>
        <source>Latency at rest, minimum</source>
        <translation>Latenz in Ruhe, Minimum</translation>
    </message>
    <message>
        <source>Latency at rest, jitter</source>
        <translation>Latenz in Ruhe, Jitter</translation>
    </message>
    <message>
        <source>Latency at rest, lost</source>
        <translation>Latenz in Ruhe, verloren</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Latency under load, median</source>
        <translation>Latenz unter Last, Median</translation>
    </message>
    <message>
        <source>Latency under load, increase</source>
        <translation>Latenz unter Last, Anstieg</translation>
    </message>
    <message>
        <source>Responsiveness</source>
        <translation>Reaktionsfähigkeit</translation>
    </message>
    <message>
        <source>%1 RPM</source>
        <translation>%1 RPM</translation>
    </message>
    <message>
        <source>Latency grade</source>
        <translation>Latenznote</translation>
    </message>
    <message>
        <source>Smoothed round trip (TCP)</source>
        <translation>Geglättete Umlaufzeit (TCP)</translation>
    </message>
    <message>
        <source>Retransmitted segments</source>
        <translation>Erneut gesendete Segmente</translation>
    </message>
    <message>
        <source>The download&apos;s rate through the run</source>
        <translation>Die Rate des Downloads im Lauf der Messung</translation>
    </message>
    <message>
        <source>The upload&apos;s rate through the run</source>
        <translation>Die Rate des Uploads im Lauf der Messung</translation>
    </message>
    <message>
        <source>%1 was not recorded</source>
        <translation>%1 wurde nicht aufgezeichnet</translation>
    </message>
    <message>
        <source>%1: %2 %3 throughout</source>
        <translation>%1: durchgehend %2 %3</translation>
    </message>
    <message>
        <source>%1: %2 to %3 %4, mostly near %5 %4</source>
        <translation>%1: %2 bis %3 %4, meist um %5 %4</translation>
    </message>
    <message>
        <source>no latency probes</source>
        <translation>keine Latenzproben</translation>
    </message>
    <message>
        <source>%1 latency probes</source>
        <translation>%1 Latenzproben</translation>
    </message>
    <message>
        <source>%1, all lost</source>
        <translation>%1, alle verloren</translation>
    </message>
    <message>
        <source>%1, median %2, %3</source>
        <translation>%1, Median %2, %3</translation>
    </message>
    <message>
        <source>none lost</source>
        <translation>keine verloren</translation>
    </message>
    <message>
        <source>%1 lost</source>
        <translation>%1 verloren</translation>
    </message>
    <message>
        <source>%1; %2.</source>
        <translation>%1; %2.</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Upload to %1</source>
        <translation>Upload auf %1</translation>
    </message>
    <message>
        <source>Download from %1</source>
        <translation>Download von %1</translation>
    </message>
    <message>
        <source>At rest</source>
        <translation>In Ruhe</translation>
    </message>
    <message>
        <source>During the download</source>
        <translation>Während des Downloads</translation>
    </message>
    <message>
        <source>During the upload</source>
        <translation>Während des Uploads</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>, %1 ms under load</source>
        <translation>, %1 ms unter Last</translation>
    </message>
    <message>
        <source>, grade %1</source>
        <translation>, Note %1</translation>
    </message>
    <message>
        <source>
Stopped before the end.</source>
        <translation>
Vor dem Ende gestoppt.</translation>
    </message>
    <message>
        <source>not run</source>
        <translation>nicht durchgeführt</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>Under load</source>
        <translation>Unter Last</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Download from</source>
        <translation>Download von</translation>
    </message>
    <message>
        <source>Upload to</source>
        <translation>Upload auf</translation>
    </message>
    <message>
        <source>Mbits/sec</source>
        <translation>Mbits/sec</translation>
    </message>
    <message>
        <source>Kbits/sec</source>
        <translation>Kbits/sec</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Speed test cancelled</source>
        <translation>Geschwindigkeitstest abgebrochen</translation>
    </message>
    <message>
        <source>The speed test was cancelled.</source>
        <translation>Der Geschwindigkeitstest wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Speed test complete</source>
        <translation>Geschwindigkeitstest abgeschlossen</translation>
    </message>
    <message>
        <source>No test was run.</source>
        <translation>Es wurde kein Test durchgeführt.</translation>
    </message>
    <message>
        <source>--settings needs a file</source>
        <translation>--settings benötigt eine Datei</translation>
    </message>
    <message>
        <source>--prometheus needs a file</source>
        <translation>--prometheus benötigt eine Datei</translation>
    </message>
    <message>
        <source>--output needs a file</source>
        <translation>--output benötigt eine Datei</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>Unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>--json and --csv cannot be used together</source>
        <translation>--json und --csv können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>the settings file %1 could not be read (%2)</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>the settings file %1 is not a regular file</source>
        <translation>Die Einstellungsdatei %1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>--prometheus %1 is not a regular file</source>
        <translation>--prometheus %1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>--prometheus %1 is the settings file</source>
        <translation>--prometheus %1 ist die Einstellungsdatei</translation>
    </message>
    <message>
        <source>--prometheus %1 is the results log</source>
        <translation>--prometheus %1 ist das Ergebnisprotokoll</translation>
    </message>
    <message>
        <source>the results could not be written to %1 (%2); nothing of them was left there</source>
        <translation>Die Ergebnisse konnten nicht in %1 geschrieben werden (%2); nichts davon blieb dort zurück</translation>
    </message>
    <message>
        <source>the results could not be written: standard output is closed</source>
        <translation>Die Ergebnisse konnten nicht geschrieben werden: Die Standardausgabe ist geschlossen</translation>
    </message>
    <message>
        <source>the results could not be written to standard output (%1)</source>
        <translation>Die Ergebnisse konnten nicht auf die Standardausgabe geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>the figures could not be written to %1 (%2)</source>
        <translation>Die Werte konnten nicht in %1 geschrieben werden (%2)</translation>
    </message>
    <message>
        <source>nothing is configured to test in %1</source>
        <translation>In %1 ist nichts zum Testen eingestellt</translation>
    </message>
    <message>
        <source>the upload test cannot run: the FTP password in %1 cannot be opened (its key file must be a private file of your own)</source>
        <translation>Der Upload-Test kann nicht laufen: Das FTP-Passwort in %1 lässt sich nicht öffnen (seine Schlüsseldatei muss eine private Datei von Ihnen sein)</translation>
    </message>
    <message>
        <source>the run could not be added to the history file %1</source>
        <translation>Die Messung konnte nicht in die Verlaufsdatei %1 aufgenommen werden</translation>
    </message>
    <message>
        <source>quindle: no display was found (DISPLAY or WAYLAND_DISPLAY); quindle --run runs the tests without a window</source>
        <translation>quindle: Keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY); quindle --run führt die Tests ohne Fenster aus</translation>
    </message>
    <message>
        <source>Try &apos;quindle --help&apos;.</source>
        <translation>„quindle --help“ liefert weitere Informationen.</translation>
    </message>
    <message>
        <source>Latency at rest %1 (jitter %2, %3 % lost)</source>
        <translation>Latenz in Ruhe %1 (Jitter %2, %3 % verloren)</translation>
    </message>
    <message>
        <source>Latency under load %1, %2 more, %3 RPM, grade %4</source>
        <translation>Latenz unter Last %1, %2 mehr, %3 RPM, Note %4</translation>
    </message>
    <message>
        <source>; under load %1, %2 more, %3 RPM, grade %4</source>
        <translation>; unter Last %1, %2 mehr, %3 RPM, Note %4</translation>
    </message>
    <message>
        <source>Download: %1</source>
        <translation>Download: %1</translation>
    </message>
    <message>
        <source>Upload: %1</source>
        <translation>Upload: %1</translation>
    </message>
    <message>
        <source>Download: %1 (%2)</source>
        <translation>Download: %1 (%2)</translation>
    </message>
    <message>
        <source>Upload: %1 (%2)</source>
        <translation>Upload: %1 (%2)</translation>
    </message>
    <message>
        <source>Upload  </source>
        <translation>Upload  </translation>
    </message>
    <message>
        <source>%1 %2%  %3 bytes  %4  %5 s left</source>
        <translation>%1 %2%  %3 Bytes  %4  noch %5 s</translation>
    </message>
    <message>
        <source>Nothing accepted the connection.</source>
        <translation>Die Verbindung wurde abgewiesen.</translation>
    </message>
    <message>
        <source>Nothing accepted the connection at %1 port %2.</source>
        <translation>Die Verbindung zu %1, Port %2 wurde abgewiesen.</translation>
    </message>
    <message>
        <source>The proxy&apos;s name could not be found.</source>
        <translation>Der Name des Proxys wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The proxy name %1 could not be found.</source>
        <translation>Der Proxy-Name %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The server&apos;s name could not be found.</source>
        <translation>Der Name des Servers wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The server name %1 could not be found.</source>
        <translation>Der Servername %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate has expired.</source>
        <translation>Das Zertifikat des Servers ist abgelaufen.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not valid yet.</source>
        <translation>Das Zertifikat des Servers ist noch nicht gültig.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted: %1.</source>
        <translation>Dem Zertifikat des Servers wird nicht vertraut: %1.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The secure connection could not be made: %1.</source>
        <translation>Die sichere Verbindung konnte nicht hergestellt werden: %1.</translation>
    </message>
    <message>
        <source>The server refused to store the file.</source>
        <translation>Der Server hat das Speichern der Datei abgelehnt.</translation>
    </message>
    <message>
        <source>The server refused to store the file (%1).</source>
        <translation>Der Server hat das Speichern der Datei abgelehnt (%1).</translation>
    </message>
    <message>
        <source>The server refused to store the file: %1</source>
        <translation>Der Server hat das Speichern der Datei abgelehnt: %1</translation>
    </message>
    <message>
        <source>The server refused the login: %1</source>
        <translation>Der Server hat die Anmeldung abgelehnt: %1</translation>
    </message>
    <message>
        <source>The server refused the user name or password.</source>
        <translation>Der Server hat Benutzername oder Passwort abgelehnt.</translation>
    </message>
    <message>
        <source>The server refused access: %1</source>
        <translation>Der Server hat den Zugriff verweigert: %1</translation>
    </message>
    <message>
        <source>The server refused access.</source>
        <translation>Der Server hat den Zugriff verweigert.</translation>
    </message>
    <message>
        <source>The address redirects too many times.</source>
        <translation>Die Adresse leitet zu oft weiter.</translation>
    </message>
    <message>
        <source>The server closed the connection without an answer.</source>
        <translation>Der Server hat die Verbindung ohne Antwort geschlossen.</translation>
    </message>
    <message>
        <source>The address&apos;s scheme is not supported.</source>
        <translation>Das Schema der Adresse wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>The scheme &quot;%1&quot; is not supported here.</source>
        <translation>Das Schema „%1“ wird hier nicht unterstützt.</translation>
    </message>
    <message>
        <source>The server refused the upload: %1.</source>
        <translation>Der Server hat den Upload abgelehnt: %1.</translation>
    </message>
    <message>
        <source>No port is given.</source>
        <translation>Es ist kein Port angegeben.</translation>
    </message>
    <message>
        <source>The host is not a plain name or address.</source>
        <translation>Der Host ist kein einfacher Name und keine Adresse.</translation>
    </message>
    <message>
        <source>The server&apos;s host key is not the one ~/.ssh/known_hosts holds for it.</source>
        <translation>Der Host-Schlüssel des Servers ist nicht der, den ~/.ssh/known_hosts für ihn enthält.</translation>
    </message>
    <message>
        <source>The server&apos;s host key is not in ~/.ssh/known_hosts (connect once with ssh to check and keep it).</source>
        <translation>Der Host-Schlüssel des Servers steht nicht in ~/.ssh/known_hosts (verbinden Sie sich einmal mit ssh, um ihn zu prüfen und zu übernehmen).</translation>
    </message>
    <message>
        <source>No ~/.ssh/known_hosts can be found to check the server with.</source>
        <translation>Es gibt keine ~/.ssh/known_hosts, mit der sich der Server prüfen ließe.</translation>
    </message>
    <message>
        <source>Unable to download entire file. Results may be inaccurate.</source>
        <translation>Die Datei konnte nicht vollständig heruntergeladen werden. Die Ergebnisse sind möglicherweise ungenau.</translation>
    </message>
    <message>
        <source>Unable to locate download file.</source>
        <translation>Die Download-Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Unable to connect to the internet</source>
        <translation>Keine Verbindung zum Internet möglich</translation>
    </message>
    <message>
        <source>The Upload URL is not an ftp, ftps, sftp, http or https address with a host.</source>
        <translation>Die Upload-URL ist keine ftp-, ftps-, sftp-, http- oder https-Adresse mit Host.</translation>
    </message>
    <message>
        <source>Unable to upload %1</source>
        <translation>%1 konnte nicht hochgeladen werden</translation>
    </message>
    <message>
        <source>Unable to connect to %1</source>
        <translation>Keine Verbindung zu %1 möglich</translation>
    </message>
    <message>
        <source>Unable to upload entire file. Results may be inaccurate.</source>
        <translation>Die Datei konnte nicht vollständig hochgeladen werden. Die Ergebnisse sind möglicherweise ungenau.</translation>
    </message>
    <message>
        <source>Unable to delete %1 on %2.</source>
        <translation>%1 konnte auf %2 nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>The results could not be written to the log file &quot;%1&quot;.</source>
        <translation>Die Ergebnisse konnten nicht in die Protokolldatei „%1“ geschrieben werden.</translation>
    </message>
    <message>
        <source>The run could not be added to the history file &quot;%1&quot;.</source>
        <translation>Die Messung konnte nicht in die Verlaufsdatei „%1“ aufgenommen werden.</translation>
    </message>
    <message>
        <source>The log file could not be found.</source>
        <translation>Die Protokolldatei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The specified file &quot;%1&quot; could not be opened (Status: %2).</source>
        <translation>Die angegebene Datei „%1“ konnte nicht geöffnet werden (Status: %2).</translation>
    </message>
    <message>
        <source>The history could not be exported to &quot;%1&quot;.</source>
        <translation>Der Verlauf konnte nicht nach „%1“ exportiert werden.</translation>
    </message>
    <message>
        <source>No run has been made yet: click Start Test to make one.</source>
        <translation>Es gibt noch keine Messung: Klicken Sie auf „Starten“, um eine zu machen.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Unable to write to %1.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The FTP password was not saved: the key file that protects it cannot be used (it must be a private file of your own). Without a password the upload test is skipped.</source>
        <translation>Das FTP-Passwort wurde nicht gespeichert: Die Schlüsseldatei, die es schützt, ist nicht verwendbar (sie muss eine private Datei von Ihnen sein). Ohne Passwort wird der Upload-Test übersprungen.</translation>
    </message>
    <message>
        <source>The Upload URL must be an ftp, ftps, sftp, http or https address with a host.</source>
        <translation>Die Upload-URL muss eine ftp-, ftps-, sftp-, http- oder https-Adresse mit Host sein.</translation>
    </message>
    <message>
        <source>Connections must be a number from 0 to 32 (0 lets each test choose).</source>
        <translation>Verbindungen muss eine Zahl von 0 bis 32 sein (bei 0 wählt jeder Test selbst).</translation>
    </message>
    <message>
        <source>The FTP password cannot be opened: the key file that protects it must be a private file of your own. The upload test is skipped until the password is typed again in Configure.</source>
        <translation>Das FTP-Passwort lässt sich nicht öffnen: Die Schlüsseldatei, die es schützt, muss eine private Datei von Ihnen sein. Der Upload-Test wird übersprungen, bis das Passwort unter „Optionen“ neu eingegeben ist.</translation>
    </message>
    <message>
        <source>must be one line</source>
        <translation>muss eine einzige Zeile sein</translation>
    </message>
    <message>
        <source>must be at most %1 bytes long</source>
        <translation>darf höchstens %1 Bytes lang sein</translation>
    </message>
    <message>
        <source>cannot begin or end with a blank</source>
        <translation>darf nicht mit einem Leerzeichen beginnen oder enden</translation>
    </message>
    <message>
        <source>must be a whole number</source>
        <translation>muss eine ganze Zahl sein</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <translation>muss eine ganze Zahl von %1 bis %2 sein</translation>
    </message>
    <message>
        <source>must be an ftp://, ftps://, sftp://, http:// or https:// address with a host (and a port from 1 to 65535), or empty</source>
        <translation>muss eine Adresse mit ftp://, ftps://, sftp://, http:// oder https:// und einem Host (und einem Port von 1 bis 65535) sein, oder leer</translation>
    </message>
    <message>
        <source>must be a count of bytes from 0 to %1</source>
        <translation>muss eine Anzahl Bytes von 0 bis %1 sein</translation>
    </message>
    <message>
        <source>must be 1 (on) or 0 (off)</source>
        <translation>muss 1 (an) oder 0 (aus) sein</translation>
    </message>
    <message>
        <source>--set needs KEY=VALUE</source>
        <translation>--set benötigt SCHLÜSSEL=WERT</translation>
    </message>
    <message>
        <source>--get needs a key</source>
        <translation>--get benötigt einen Schlüssel</translation>
    </message>
    <message>
        <source>--set and --get go without --run and its options</source>
        <translation>--set und --get gehen nicht mit --run und seinen Optionen</translation>
    </message>
    <message>
        <source>--set and --get cannot be used together</source>
        <translation>--set und --get können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>%1 %2 cannot be written (%3)</source>
        <translation>%1 %2 kann nicht geschrieben werden (%3)</translation>
    </message>
    <message>
        <source>%1 %2 cannot be written (its folder: %3)</source>
        <translation>%1 %2 kann nicht geschrieben werden (sein Ordner: %3)</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot; (see quindle.ini(5))</source>
        <translation>Unbekannte Einstellung „%1“ (siehe quindle.ini(5))</translation>
    </message>
    <message>
        <source>FTP password: </source>
        <translation>FTP-Passwort: </translation>
    </message>
    <message>
        <source>--set needs KEY=VALUE, not &quot;%1&quot;</source>
        <translation>--set benötigt SCHLÜSSEL=WERT, nicht „%1“</translation>
    </message>
    <message>
        <source>%1=- found no line on standard input</source>
        <translation>%1=- fand keine Zeile auf der Standardeingabe</translation>
    </message>
    <message>
        <source>%1 %2 (see quindle.ini(5))</source>
        <translation>%1 %2 (siehe quindle.ini(5))</translation>
    </message>
    <message>
        <source>the password cannot be protected (the key file %1 must be a private file of your own); nothing was written</source>
        <translation>Das Passwort lässt sich nicht schützen (die Schlüsseldatei %1 muss eine private Datei von Ihnen sein); es wurde nichts geschrieben</translation>
    </message>
    <message>
        <source>The connection broke off before the end of the data.</source>
        <translation>Die Verbindung brach vor dem Ende der Daten ab.</translation>
    </message>
    <message>
        <source>The server did not complete the transfer: %1</source>
        <translation>Der Server hat die Übertragung nicht abgeschlossen: %1</translation>
    </message>
    <message>
        <source>No probe at rest was answered</source>
        <translation>Keine Probe in Ruhe wurde beantwortet</translation>
    </message>
    <message>
        <source>The server answered %1 instead of the file.</source>
        <translation>Der Server antwortete mit %1 statt der Datei.</translation>
    </message>
    <message>
        <source>The server took %1 s to answer, longer than the time limit.</source>
        <translation>Der Server brauchte %1 s für die Antwort, länger als das Zeitlimit.</translation>
    </message>
    <message>
        <source>The server accepted the connection but did not answer within %1 s.</source>
        <translation>Der Server nahm die Verbindung an, antwortete aber nicht innerhalb von %1 s.</translation>
    </message>
    <message>
        <source>The server did not accept the connection within %1 s.</source>
        <translation>Der Server nahm die Verbindung nicht innerhalb von %1 s an.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>The server did not tell the size of the download file, so the test read it until its end or the time limit.</source>
        <translation>Der Server hat die Größe der Download-Datei nicht genannt; der Test hat sie deshalb bis zu ihrem Ende oder bis zum Zeitlimit gelesen.</translation>
    </message>
    <message>
        <source>the server did not tell the size of %1; --run reads the file to its end or the time limit (Download.DownloadFileSize sets the bytes to read)</source>
        <translation>Der Server hat die Größe von %1 nicht genannt; --run liest die Datei bis zu ihrem Ende oder bis zum Zeitlimit (Download.DownloadFileSize legt die zu lesenden Bytes fest)</translation>
    </message>
    <message>
        <source>The server is busy: %1.</source>
        <translation>Der Server ist ausgelastet: %1.</translation>
    </message>
    <message>
        <source>No data crossed the link within the time limit.</source>
        <translation>Innerhalb des Zeitlimits kamen keine Daten über die Verbindung.</translation>
    </message>
    <message>
        <source>must be a far end&apos;s address: HOST:PORT, an http:// or https:// address, or a responsiveness configuration&apos;s .well-known/nq address, or empty</source>
        <translation>muss die Adresse einer Gegenstelle sein: HOST:PORT, eine http://- oder https://-Adresse oder die .well-known/nq-Adresse einer Responsiveness-Konfiguration, oder leer</translation>
    </message>
    <message>
        <source>a responsiveness configuration lists its test addresses inside it: set Download.DownloadFileURL and Upload.UploadURL to the ones it names (Misc.Latency is on)</source>
        <translation>eine Responsiveness-Konfiguration nennt ihre Testadressen in sich: Setzen Sie Download.DownloadFileURL und Upload.UploadURL auf die genannten (Misc.Latency ist an)</translation>
    </message>
    <message>
        <source>Misc.FarEnd also set%1</source>
        <translation>Misc.FarEnd setzte auch%1</translation>
    </message>
    <message>
        <source>The far end must be HOST:PORT of quindle --serve, its http or https address, or a responsiveness configuration&apos;s https://HOST/.well-known/nq address.</source>
        <translation>Die Gegenstelle muss HOST:PORT von quindle --serve sein, ihre http- oder https-Adresse oder die Adresse einer Responsiveness-Konfiguration, https://HOST/.well-known/nq.</translation>
    </message>
    <message>
        <source>%1 is not an address of the family the tests are to use.</source>
        <translation>%1 ist keine Adresse der Adressfamilie, die die Tests verwenden sollen.</translation>
    </message>
    <message>
        <source>This machine has no network interface or local address %1.</source>
        <translation>Dieser Rechner hat keine Netzwerkschnittstelle und keine lokale Adresse %1.</translation>
    </message>
    <message>
        <source>The network interface %1 has no address of the family the tests are to use.</source>
        <translation>Die Netzwerkschnittstelle %1 hat keine Adresse der Adressfamilie, die die Tests verwenden sollen.</translation>
    </message>
    <message>
        <source>The tests cannot take the chosen network path.</source>
        <translation>Die Tests können den gewählten Netzwerkweg nicht nehmen.</translation>
    </message>
    <message>
        <source>must be any, 4 or 6</source>
        <translation>muss any, 4 oder 6 sein</translation>
    </message>
    <message>
        <source>the tests cannot take the network path of %1: %2</source>
        <translation>die Tests können den Netzwerkweg aus %1 nicht nehmen: %2</translation>
    </message>
    <message>
        <source>Local address</source>
        <translation>Lokale Adresse</translation>
    </message>
    <message>
        <source>Rate, each %1 ms</source>
        <translation>Rate, alle %1 ms</translation>
    </message>
    <message>
        <source>Rate, 1 s average</source>
        <translation>Rate, Mittel über 1 s</translation>
    </message>
    <message>
        <source>The internet client could not start.</source>
        <translation>Der Internet-Client konnte nicht starten.</translation>
    </message>
    <message>
        <source>The gateway answered %1.</source>
        <translation>Das Gateway antwortete %1.</translation>
    </message>
    <message>
        <source>--push needs the Pushgateway&apos;s address</source>
        <translation>--push braucht die Adresse des Pushgateways</translation>
    </message>
    <message>
        <source>--push-user needs a user name</source>
        <translation>--push-user braucht einen Benutzernamen</translation>
    </message>
    <message>
        <source>--push-password-file needs a file</source>
        <translation>--push-password-file braucht eine Datei</translation>
    </message>
    <message>
        <source>--probe-name needs a name</source>
        <translation>--probe-name braucht einen Namen</translation>
    </message>
    <message>
        <source>--push-user and --push-password-file go with --push</source>
        <translation>--push-user und --push-password-file gehören zu --push</translation>
    </message>
    <message>
        <source>--push needs an http:// or https:// address</source>
        <translation>--push braucht eine http://- oder https://-Adresse</translation>
    </message>
    <message>
        <source>--push takes no login in its address: give --push-user and --push-password-file</source>
        <translation>--push nimmt keine Anmeldung in der Adresse: --push-user und --push-password-file angeben</translation>
    </message>
    <message>
        <source>--push-user and --push-password-file go together</source>
        <translation>--push-user und --push-password-file gehören zusammen</translation>
    </message>
    <message>
        <source>a login goes to the Pushgateway only over https://</source>
        <translation>eine Anmeldung geht zum Pushgateway nur über https://</translation>
    </message>
    <message>
        <source>--push-password-file %1 cannot be read (%2)</source>
        <translation>--push-password-file %1 kann nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>--push-password-file %1 is not a readable regular file</source>
        <translation>--push-password-file %1 ist keine lesbare reguläre Datei</translation>
    </message>
    <message>
        <source>the figures could not be pushed to %1 (%2)</source>
        <translation>die Werte konnten nicht an %1 gesendet werden (%2)</translation>
    </message>
    <message>
        <source>--interface needs an interface or a local address</source>
        <translation>--interface braucht eine Schnittstelle oder eine lokale Adresse</translation>
    </message>
    <message>
        <source>--address-family needs any, 4 or 6</source>
        <translation>--address-family braucht any, 4 oder 6</translation>
    </message>
    <message>
        <source>--json, --csv, --prometheus, --output, --push, --probe-name, --interface and --address-family go with --run</source>
        <translation>--json, --csv, --prometheus, --output, --push, --probe-name, --interface und --address-family gehören zu --run</translation>
    </message>
    <message>
        <source>Usage: quindle [--settings FILE]
       quindle --run [--settings FILE] [--json | --csv | --csv-header]
                     [--output FILE] [--prometheus FILE] [--probe-name NAME]
                     [--push URL [--push-user USER --push-password-file FILE]]
                     [--interface NAME|ADDRESS] [--address-family any|4|6]
       quindle --csv-header
       quindle --set KEY=VALUE [KEY=VALUE ...] [--settings FILE]
       quindle --get KEY [--settings FILE]
       quindle --serve [--listen ADDRESS:PORT] [--tls-cert FILE --tls-key FILE]
                       [--max-bytes N] [--max-connections N] [--timeout SECONDS]
                       [--max-seconds SECONDS] [--metrics]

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
  --push URL         also send the figures to the Prometheus Pushgateway at
                     URL, replacing those of job &quot;quindle&quot; and this probe
  --push-user USER   log in to the Pushgateway (https:// only) as USER, with
  --push-password-file FILE  the password on the first line of FILE
  --probe-name NAME  the probe&apos;s label in the figures and its instance on
                     the Pushgateway (default: the host&apos;s name)
  --interface NAME   every connection of the run leaves by this network
                     interface or local address (Misc.Interface)
  --address-family any|4|6  IPv4 addresses only, IPv6 only, or either
                     (Misc.AddressFamily)
  --set KEY=VALUE    change settings without a window: KEY is Section.Key as
                     in the settings file (Misc.MaxTestTime=20); all are
                     checked before any is written. Upload.FTPPass=- reads
                     the password from standard input
  --get KEY          print the value a setting has (the password: only
                     whether one is set)
  --help             print this help
  --version          print the version

Exit status of --run: 0 every configured test ran complete, 1 a test failed or
was incomplete, or the figures could not be written or pushed, 2 a usage or
settings error (nothing configured included), 130 stopped by SIGINT, 143 by
SIGTERM, 129 by SIGHUP.

The settings file, its keys and their values: quindle.ini(5).
</source>
        <translation>Aufruf: quindle [--settings DATEI]
        quindle --run [--settings DATEI] [--json | --csv | --csv-header]
                      [--output DATEI] [--prometheus DATEI] [--probe-name NAME]
                      [--push URL [--push-user BENUTZER --push-password-file DATEI]]
                      [--interface NAME|ADRESSE] [--address-family any|4|6]
        quindle --csv-header
        quindle --set SCHLÜSSEL=WERT [SCHLÜSSEL=WERT ...] [--settings DATEI]
        quindle --get SCHLÜSSEL [--settings DATEI]
        quindle --serve [--listen ADRESSE:PORT] [--tls-cert DATEI --tls-key DATEI]
                        [--max-bytes N] [--max-connections N] [--timeout SEKUNDEN]
                        [--max-seconds SEKUNDEN] [--metrics]

Ohne --run öffnet sich das Fenster. Mit --run laufen die eingestellten Tests
ohne Fenster, und die Ergebnisse werden ausgegeben. Mit --serve antwortet das
Programm als Gegenstelle auf die Tests anderer Kopien über HTTP, ohne Fenster
(„quindle --serve --help“).

  --run              die eingestellten Tests ohne Fenster durchführen
  --settings DATEI   diese Einstellungsdatei statt der üblichen verwenden
  --json             die Ergebnisse als ein JSON-Objekt in einer Zeile ausgeben
  --csv              die Ergebnisse als eine CSV-Zeile ausgeben (RFC 4180)
  --csv-header       ebenso, nach einer Zeile mit den Feldnamen; ohne --run
                     nur diese Zeile
  --output DATEI     die Ergebnisse an DATEI anhängen statt sie auszugeben,
                     jede Messung ganz oder gar nicht
  --prometheus DATEI die Werte zusätzlich für den Textfile-Collector des
                     node_exporter in DATEI schreiben (eine reguläre Datei,
                     in einem Schritt ersetzt)
  --push URL         die Werte zusätzlich an das Prometheus-Pushgateway unter
                     URL senden; sie ersetzen die von Job „quindle“ und dieser
                     Sonde
  --push-user BENUTZER
                     beim Pushgateway (nur https://) als BENUTZER anmelden, mit
  --push-password-file DATEI
                     dem Passwort aus der ersten Zeile von DATEI
  --probe-name NAME  der Name der Sonde in den Werten und ihre Instanz beim
                     Pushgateway (Vorgabe: der Name des Rechners)
  --interface NAME   jede Verbindung der Messung geht über diese
                     Netzwerkschnittstelle oder lokale Adresse (Misc.Interface)
  --address-family any|4|6
                     nur IPv4-Adressen, nur IPv6 oder beide
                     (Misc.AddressFamily)
  --set SCHLÜSSEL=WERT
                     Einstellungen ohne Fenster ändern: SCHLÜSSEL ist
                     Abschnitt.Schlüssel wie in der Einstellungsdatei
                     (Misc.MaxTestTime=20); alle werden geprüft, bevor einer
                     geschrieben wird. Upload.FTPPass=- liest das Passwort von
                     der Standardeingabe
  --get SCHLÜSSEL    den Wert einer Einstellung ausgeben (beim Passwort nur,
                     ob eines gesetzt ist)
  --help             diese Hilfe ausgeben
  --version          die Version ausgeben

Exit-Status von --run: 0 alle eingestellten Tests liefen vollständig, 1 ein Test
schlug fehl oder blieb unvollständig, oder die Werte konnten nicht geschrieben
oder gesendet werden, 2 ein Aufruf- oder Einstellungsfehler (auch: nichts
eingestellt), 130 durch SIGINT gestoppt, 143 durch SIGTERM, 129 durch SIGHUP.

Die Einstellungsdatei, ihre Schlüssel und deren Werte: quindle.ini(5).
</translation>
    </message>
</context>
<context>
    <name>quindle::DetailsView</name>
    <message>
        <source>Started on %1 at %2, version %3.</source>
        <translation>Gestartet am %1 um %2, Version %3.</translation>
    </message>
    <message>
        <source>The run was stopped before it ended.</source>
        <translation>Die Messung wurde vor ihrem Ende gestoppt.</translation>
    </message>
    <message>
        <source>Details of the Run</source>
        <translation>Details der Messung</translation>
    </message>
    <message>
        <source>Directions</source>
        <translation>Richtungen</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>Nicht durchgeführt</translation>
    </message>
    <message>
        <source>Chart of the download</source>
        <translation>Diagramm des Downloads</translation>
    </message>
    <message>
        <source>Chart of the upload</source>
        <translation>Diagramm des Uploads</translation>
    </message>
    <message>
        <source>Figures of the download</source>
        <translation>Werte des Downloads</translation>
    </message>
    <message>
        <source>Figures of the upload</source>
        <translation>Werte des Uploads</translation>
    </message>
    <message>
        <source>Figure</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>&amp;Figures</source>
        <translation>&amp;Werte</translation>
    </message>
    <message>
        <source>Connections of the download</source>
        <translation>Verbindungen des Downloads</translation>
    </message>
    <message>
        <source>Connections of the upload</source>
        <translation>Verbindungen des Uploads</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>&amp;Connections</source>
        <translation>&amp;Verbindungen</translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation>&amp;Download</translation>
    </message>
    <message>
        <source>&amp;Upload</source>
        <translation>&amp;Upload</translation>
    </message>
    <message>
        <source>Download, not run</source>
        <translation>Download, nicht durchgeführt</translation>
    </message>
    <message>
        <source>Upload, not run</source>
        <translation>Upload, nicht durchgeführt</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Local port</source>
        <translation>Lokaler Port</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>Ver&amp;lauf...</translation>
    </message>
    <message>
        <source>Show the &amp;raw samples</source>
        <translation>&amp;Rohwerte zeigen</translation>
    </message>
    <message>
        <source>Each sample of the rate beside its moving average</source>
        <translation>Jeder Messwert der Rate neben ihrem gleitenden Mittelwert</translation>
    </message>
</context>
<context>
    <name>quindle::FarEndRow</name>
    <message>
        <source>Not a far end: type HOST:PORT, an http(s) address or a .well-known/nq one.</source>
        <translation>Keine Gegenstelle: HOST:PORT, eine http(s)-Adresse oder eine .well-known/nq-Adresse eingeben.</translation>
    </message>
    <message>
        <source>Latency is on. Type the download and upload addresses this configuration lists.</source>
        <translation>Latenz ist an. Geben Sie die Download- und Upload-Adressen ein, die diese Konfiguration nennt.</translation>
    </message>
    <message>
        <source>Filled in: the Download URL and Bytes, the Upload URL and Bytes, both tests and latency.</source>
        <translation>Eingetragen: Download-URL und -Bytes, Upload-URL und -Bytes, beide Tests und Latenz.</translation>
    </message>
    <message>
        <source>Filled in: the Download URL and Bytes, the Upload URL, both tests and latency.</source>
        <translation>Eingetragen: Download-URL und -Bytes, Upload-URL, beide Tests und Latenz.</translation>
    </message>
</context>
<context>
    <name>quindle::HistoryWindow</name>
    <message>
        <source>1 run</source>
        <translation>1 Messung</translation>
    </message>
    <message>
        <source>%1 runs</source>
        <translation>%1 Messungen</translation>
    </message>
    <message>
        <source>median %1, 80 % of runs between %2 and %3 (%4)</source>
        <translation>Median %1, 80 % der Messungen zwischen %2 und %3 (%4)</translation>
    </message>
    <message>
        <source>History of Every Run</source>
        <translation>Verlauf aller Messungen</translation>
    </message>
    <message>
        <source>Last day</source>
        <translation>Letzter Tag</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Letzte Woche</translation>
    </message>
    <message>
        <source>Last month</source>
        <translation>Letzter Monat</translation>
    </message>
    <message>
        <source>All runs</source>
        <translation>Alle Messungen</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>CSV &amp;exportieren...</translation>
    </message>
    <message>
        <source>&amp;Range:</source>
        <translation>Zeit&amp;raum:</translation>
    </message>
    <message>
        <source>&amp;Target:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>Rates over time</source>
        <translation>Raten im Zeitverlauf</translation>
    </message>
    <message>
        <source>Latency over time</source>
        <translation>Latenz im Zeitverlauf</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Messungen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Reading the history...</source>
        <translation>Verlauf wird gelesen...</translation>
    </message>
    <message>
        <source>The history file is large: only its latest runs are shown.</source>
        <translation>Die Verlaufsdatei ist groß: Nur die neuesten Messungen werden gezeigt.</translation>
    </message>
    <message>
        <source>1 damaged line of the history file was skipped.</source>
        <translation>1 beschädigte Zeile der Verlaufsdatei wurde übersprungen.</translation>
    </message>
    <message>
        <source>%1 damaged lines of the history file were skipped.</source>
        <translation>%1 beschädigte Zeilen der Verlaufsdatei wurden übersprungen.</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Aus %1</translation>
    </message>
    <message>
        <source>All targets</source>
        <translation>Alle Ziele</translation>
    </message>
    <message>
        <source>Upload: %1.</source>
        <translation>Upload: %1.</translation>
    </message>
    <message>
        <source>Download: %1.</source>
        <translation>Download: %1.</translation>
    </message>
    <message>
        <source> Latency under load: %1.</source>
        <translation> Latenz unter Last: %1.</translation>
    </message>
    <message>
        <source>No run has been recorded yet.</source>
        <translation>Es wurde noch keine Messung aufgezeichnet.</translation>
    </message>
    <message>
        <source>No run in this range.</source>
        <translation>Keine Messung in diesem Zeitraum.</translation>
    </message>
    <message>
        <source>Export the Range as CSV</source>
        <translation>Zeitraum als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 (1 run)</source>
        <translation>%1 (1 Messung)</translation>
    </message>
    <message>
        <source>Views of the runs</source>
        <translation>Ansichten der Messungen</translation>
    </message>
    <message>
        <source>&amp;List of Runs</source>
        <translation>&amp;Liste der Messungen</translation>
    </message>
    <message>
        <source>R&amp;ates</source>
        <translation>R&amp;aten</translation>
    </message>
    <message>
        <source>Latenc&amp;y</source>
        <translation>La&amp;tenz</translation>
    </message>
</context>
<context>
    <name>quindle::TfrmMain</name>
    <message>
        <source>%1 of %2 kbps</source>
        <translation>%1 von %2 kbps</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Seconds left</source>
        <translation>Verbleibende Sekunden</translation>
    </message>
    <message>
        <source>Downstream bit rate</source>
        <translation>Download-Bitrate</translation>
    </message>
    <message>
        <source>Downstream byte rate</source>
        <translation>Download-Byterate</translation>
    </message>
    <message>
        <source>Upstream bit rate</source>
        <translation>Upload-Bitrate</translation>
    </message>
    <message>
        <source>Upstream byte rate</source>
        <translation>Upload-Byterate</translation>
    </message>
    <message>
        <source>Downstream speed bar</source>
        <translation>Download-Geschwindigkeitsbalken</translation>
    </message>
    <message>
        <source>Upstream speed bar</source>
        <translation>Upload-Geschwindigkeitsbalken</translation>
    </message>
    <message>
        <source>Progress of the test</source>
        <translation>Fortschritt des Tests</translation>
    </message>
    <message>
        <source>Full scale of the speed bar, in kbps</source>
        <translation>Skalenende des Geschwindigkeitsbalkens, in kbps</translation>
    </message>
    <message>
        <source>Bottom of the speed bar&apos;s scale</source>
        <translation>Anfang der Skala des Geschwindigkeitsbalkens</translation>
    </message>
    <message>
        <source>Unit of the speed bar</source>
        <translation>Einheit des Geschwindigkeitsbalkens</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s web site</source>
        <translation>Öffnet die Website der Entwickler</translation>
    </message>
    <message>
        <source>Click Configure to choose a server.</source>
        <translation>Wählen Sie unter „Optionen“ einen Server.</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Test cancelled.</source>
        <translation>Test abgebrochen.</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Verlauf...</translation>
    </message>
    <message>
        <source>&amp;Details of the Last Run...</source>
        <translation>&amp;Details der letzten Messung...</translation>
    </message>
    <message>
        <source>Details of the &amp;Upload...</source>
        <translation>Details des &amp;Uploads...</translation>
    </message>
    <message>
        <source>Details of the &amp;Download...</source>
        <translation>Details des &amp;Downloads...</translation>
    </message>
    <message>
        <source>No test has run yet</source>
        <translation>Es ist noch kein Test gelaufen</translation>
    </message>
    <message>
        <source>No test running</source>
        <translation>Kein Test läuft</translation>
    </message>
    <message>
        <source>not measured yet</source>
        <translation>noch nicht gemessen</translation>
    </message>
    <message>
        <source>Stop the speed test</source>
        <translation>Den Geschwindigkeitstest stoppen</translation>
    </message>
    <message>
        <source>Start the speed test</source>
        <translation>Den Geschwindigkeitstest starten</translation>
    </message>
    <message>
        <source>More commands</source>
        <translation>Weitere Befehle</translation>
    </message>
    <message>
        <source>Click or press Enter for the details of the last run</source>
        <translation>Klicken oder Eingabetaste drücken für die Details der letzten Messung</translation>
    </message>
</context>
<context>
    <name>quindle::TfrmOptions</name>
    <message>
        <source>Full scale of the speed bars, in kbps</source>
        <translation>Skalenende der Geschwindigkeitsbalken, in kbps</translation>
    </message>
    <message>
        <source>Time limit of each test, in seconds</source>
        <translation>Zeitlimit jedes Tests, in Sekunden</translation>
    </message>
    <message>
        <source>Bytes of data the upload test sends; 0 sends the program file</source>
        <translation>Datenmenge in Bytes, die der Upload-Test sendet; 0 sendet die Programmdatei</translation>
    </message>
    <message>
        <source>Where the upload test stores its file; empty: the FTP server above</source>
        <translation>Wohin der Upload-Test seine Datei speichert; leer: der FTP-Server oben</translation>
    </message>
    <message>
        <source>An ftp://, ftps://, sftp://, http:// or https:// address;
empty: the FTP server above. The login is the FTP user and password.
End an http(s) address with #post to POST instead of PUT.</source>
        <translation>Eine Adresse mit ftp://, ftps://, sftp://, http:// oder https://;
leer: der FTP-Server oben. Angemeldet wird mit FTP-Benutzer und -Passwort.
Mit #post am Ende einer http(s)-Adresse wird per POST statt PUT gesendet.</translation>
    </message>
    <message>
        <source>How many connections each test opens at once, 0 to 32; 0 lets each test choose</source>
        <translation>Wie viele Verbindungen jeder Test gleichzeitig öffnet, 0 bis 32; bei 0 wählt jeder Test selbst</translation>
    </message>
    <message>
        <source>How many connections each test opens at once.
More than one fills links that one connection cannot
(long distances, loss); the result is their total.
0 lets each test choose: it adds connections while they raise the rate.</source>
        <translation>Wie viele Verbindungen jeder Test gleichzeitig öffnet.
Mehrere lasten Leitungen aus, die eine Verbindung allein nicht füllt
(große Entfernungen, Verluste); das Ergebnis ist ihre Summe.
Bei 0 wählt jeder Test selbst: Er nimmt Verbindungen hinzu, solange die Rate steigt.</translation>
    </message>
    <message>
        <source>Probes each test&apos;s server on new connections: twenty times before
the first test, and every 200 ms during each. The results&apos; tooltips
and the run&apos;s records give the latency, how much it rose under the
load (bufferbloat) and its grade.</source>
        <translation>Misst den Server jedes Tests über neue Verbindungen: zwanzigmal vor
dem ersten Test und alle 200 ms während jedes Tests. Die Tooltips der
Ergebnisse und die Aufzeichnungen der Messung nennen die Latenz, wie stark
sie unter Last stieg (Bufferbloat), und ihre Note.</translation>
    </message>
    <message>
        <source>Measure the round trip to each test&apos;s server at rest and during the test</source>
        <translation>Die Umlaufzeit zum Server jedes Tests in Ruhe und während des Tests messen</translation>
    </message>
    <message>
        <source>Adds every run&apos;s figures to history.jsonl beside the log, whether or
not the results are saved to the log file: one JSON line each, as
quindle --run --json writes them.</source>
        <translation>Schreibt die Werte jeder Messung in history.jsonl neben dem Protokoll,
ob die Ergebnisse protokolliert werden oder nicht: je eine JSON-Zeile,
wie quindle --run --json sie schreibt.</translation>
    </message>
    <message>
        <source>Add every run&apos;s figures to the history file beside the log</source>
        <translation>Die Werte jeder Messung in die Verlaufsdatei neben dem Protokoll schreiben</translation>
    </message>
    <message>
        <source>Perform the downstream test</source>
        <translation>Den Download-Test durchführen</translation>
    </message>
    <message>
        <source>Perform the upstream test</source>
        <translation>Den Upload-Test durchführen</translation>
    </message>
    <message>
        <source>Not used: the Upload URL names the server</source>
        <translation>Nicht verwendet: Die Upload-URL nennt den Server</translation>
    </message>
    <message>
        <source>Address of the file the download test fetches</source>
        <translation>Adresse der Datei, die der Download-Test abruft</translation>
    </message>
    <message>
        <source>Bytes the download test reads; filled in from the server when empty</source>
        <translation>Bytes, die der Download-Test liest; leer: vom Server eingetragen</translation>
    </message>
    <message>
        <source>FTP server the upload test stores its file on</source>
        <translation>FTP-Server, auf dem der Upload-Test seine Datei speichert</translation>
    </message>
    <message>
        <source>Port of the FTP server, usually 21</source>
        <translation>Port des FTP-Servers, meist 21</translation>
    </message>
    <message>
        <source>User name the upload test logs in with</source>
        <translation>Benutzername, mit dem sich der Upload-Test anmeldet</translation>
    </message>
    <message>
        <source>Password the upload test logs in with</source>
        <translation>Passwort, mit dem sich der Upload-Test anmeldet</translation>
    </message>
    <message>
        <source>Folder on the FTP server for the file; empty: the login&apos;s own</source>
        <translation>Ordner auf dem FTP-Server für die Datei; leer: der des Benutzers</translation>
    </message>
    <message>
        <source>Append every completed run&apos;s results to the log file</source>
        <translation>Die Ergebnisse jeder abgeschlossenen Messung an das Protokoll anhängen</translation>
    </message>
    <message>
        <source>Address of quindle --serve on another machine, such as 192.168.1.20:8642; leaving the box fills in the download, the upload and latency</source>
        <translation>Adresse von quindle --serve auf einem anderen Rechner, etwa 192.168.1.20:8642; beim Verlassen des Felds werden Download, Upload und Latenz eingetragen</translation>
    </message>
    <message>
        <source>HOST:PORT of quindle --serve on another machine (port 8642 when none is
given), its http:// or https:// address, or a responsiveness
configuration&apos;s https://HOST/.well-known/nq address. Leaving the box fills
in the boxes it stands for; each can still be changed.</source>
        <translation>HOST:PORT von quindle --serve auf einem anderen Rechner (Port 8642, wenn
keiner angegeben ist), seine http://- oder https://-Adresse oder die Adresse
einer Responsiveness-Konfiguration, https://HOST/.well-known/nq. Beim Verlassen
des Felds werden die Felder eingetragen, für die es steht; jedes bleibt änderbar.</translation>
    </message>
    <message>
        <source>Save the settings and close</source>
        <translation>Die Einstellungen speichern und schließen</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Schließen, ohne zu speichern</translation>
    </message>
    <message>
        <source>Network interface or local address every connection leaves by; empty: the system&apos;s choice</source>
        <translation>Netzwerkschnittstelle oder lokale Adresse, über die jede Verbindung geht; leer: die Wahl des Systems</translation>
    </message>
    <message>
        <source>The way out every connection and latency probe takes, on a machine
with two uplinks: an interface such as eth0 or wlan0, or a local address.
Empty: the system&apos;s choice.</source>
        <translation>Der Weg, den jede Verbindung und jede Latenzprobe nimmt, auf einem Rechner
mit zwei Anschlüssen: eine Schnittstelle wie eth0 oder wlan0 oder eine lokale Adresse.
Leer: die Wahl des Systems.</translation>
    </message>
    <message>
        <source>Address family</source>
        <translation>Adressfamilie</translation>
    </message>
    <message>
        <source>Whether the tests use IPv4 addresses, IPv6 addresses or either</source>
        <translation>Ob die Tests IPv4-Adressen, IPv6-Adressen oder beide verwenden</translation>
    </message>
</context>
<context>
    <name>quindle::help::engine::ChmBrowser</name>
    <message>
        <source>&lt;p&gt;This page is not in the help file.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Diese Seite ist nicht in der Hilfedatei enthalten.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>quindle::help::engine::HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Stichwort</translation>
    </message>
    <message>
        <source>Help topic</source>
        <translation>Hilfethema</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Type a keyword</source>
        <translation>Stichwort eingeben</translation>
    </message>
</context>
</TS>
