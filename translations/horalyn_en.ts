<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Away</name>
    <message>
        <source>%1 d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have been away since %1 (%2). The timer for %3 kept running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still timing %1 since %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop does not tell how long you have been idle: neither the X server&apos;s screen-saver extension nor an idle monitor on the session bus answered.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackgroundTableCheck</name>
    <message>
        <source>Use Repair in the File menu to mend the damaged files.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Charts</name>
    <message>
        <source>The end date is before the start date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 hours, %2 billable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not billable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours per day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours per week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours per month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable amount: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours by client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours by project of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours by project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total: %1 hours    Billable: %2 hours (%3%)    Billable amount: %4    Average per day worked: %5 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The chart could not be saved as %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the picture could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Chart As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SVG image (*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Export a list PAGE (clients, projects, timesheets, accounts, vehicles) with the program&apos;s writers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back up the data files, checked, as File &gt; Backup does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a timesheet on PROJECT by hand, priced and checked as the timesheet editor does. Dates are &quot;YYYY-MM-DD HH:MM&quot;, durations H:MM.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the clients.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the projects as paths &quot;Client/Project/Sub-project&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours and billable amounts from --from to --to, grouped, with totals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it did not answer in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it closed the connection without an answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show whether the timer runs, on what, since when.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the timer on PROJECT: a path &quot;Client/Project/Sub-project&quot;, a unique prefix of one, or a key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause the running timer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume the paused timer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the timer and write its priced timesheet row.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data in &quot;%1&quot; is in use by %2, which does not answer; try again when it has finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data folder &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lock file &quot;%1&quot; cannot be made: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program running on &quot;%1&quot; did not carry out the command: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data in &quot;%1&quot; is in use by %2, and this command needs it alone; try again when that has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit codes:
  0  done
  1  usage: an unknown command or option, a date or duration that does not parse
  2  not found or ambiguous: the candidates are listed
  3  not possible in this state: already running, nothing to stop
  4  data unavailable: locked by a program that does not answer, a damaged table
  5  other error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The command line of Horalyn: the timer and the reports from a terminal, on the same data as the program. When the program runs on the data folder, timer commands are carried out by it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run &quot;horalyn-cli COMMAND --help&quot; for a command&apos;s options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run &quot;horalyn-cli --help&quot; for the usage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The command to run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No command given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export needs one PAGE: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--format must be one of html, docx, xlsx, txt, rtf, csv, tsv, dif, slk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name the file to write with -o FILE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--from and --to must be dates, YYYY-MM-DD.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No client is named &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no single project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrote %1 rows to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backed up &quot;%1&quot; to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add needs one PROJECT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--start must be &quot;YYYY-MM-DD HH:MM&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give either --end or --duration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--pause must be H:MM, at most 24:00.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--duration must be H:MM, at most 24:00.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--end must be &quot;YYYY-MM-DD HH:MM&quot; or &quot;HH:MM&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end lies before the start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A timesheet lasts at most 24 hours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pause is longer than the period.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--billable must be yes or no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added %1 on &quot;%2&quot; from %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The format must be text or json.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Week of</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to lies before --from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--by must be client, project, day or week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The format must be text, csv or json.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours from %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start needs one PROJECT: a path &quot;Client/Project&quot;, a unique prefix of one, or a key.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateDataTable</name>
    <message>
        <source>Cannot create the table %1 (%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the data file %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>The data files are not open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file %1 is still being read by another part of the program (an export, a print or the check of the files). Try again when it is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is not connected.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DateTime</name>
    <message>
        <source>(invalid)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteQuestion</name>
    <message>
        <source>project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>projects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project leaves the project tree and the Projects page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The projects leave the project tree and the Projects page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>timesheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>timesheets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timesheet leaves the Timesheets page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timesheets leave the Timesheets page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>debit/credit entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>debit/credit entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The debit/credit entry leaves the DRs/CRs page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The debit/credit entries leave the DRs/CRs page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vehicle trip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vehicle trips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The vehicle trip leaves the Vehicles page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The vehicle trips leave the Vehicles page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sub-project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sub-projects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sub-project leaves the project tree but stays on the Projects page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sub-projects leave the project tree but stay on the Projects page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The debit/credit entry stays on the DRs/CRs page without a project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The debit/credit entries stay on the DRs/CRs page without a project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The vehicle trip stays on the Vehicles page without a project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The vehicle trips stay on the Vehicles page without a project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this record?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has %2. %3 Delete this record?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This record no longer exists; it may have been deleted meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditedRecord</name>
    <message>
        <source>This record no longer exists; it may have been deleted meanwhile. It cannot be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found in the %2 record.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>True</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>False</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Word document could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk may be full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file cannot be created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot export to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a file format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML Documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word Documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rich Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rich Text Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma-Separated Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV (Comma delimited)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab-Separated Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text (Tab delimited)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Interchange Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SYLK Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SYLK Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Excel file could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Excel writer library cannot be loaded: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>Exporting Data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> E&amp;xport Formats: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportList</name>
    <message>
        <source>Save Data to File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data successfully copied to the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program is set up to open %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportProgressDialog</name>
    <message>
        <source>Exporting Data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing... %1 of %2 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing... %1 rows</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FieldValue</name>
    <message>
        <source>Field &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the statement has no such column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a text field cannot hold this value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an integer field needs a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is outside the range of an integer field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a boolean field needs true or false</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a money field needs an amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a date field needs a date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a time field needs a time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a date-time field needs a date-time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the value is not a valid length of time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileReading</name>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is larger than %1 MB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HoralynApplication</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>Line %1: a quoted cell is never closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The row has %1 cells where the header has %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horalyn timesheet list (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggl Track detailed report (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clockify detailed report (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kimai timesheet export (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hamster export (TSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timewarrior export (JSON)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KTimeTracker calendar (iCalendar)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other delimited text (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(not imported)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub-project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is %1 MB; the import reads files of up to %2 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot import &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing the timesheets failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The start &quot;%1&quot; is not a date or time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date &quot;%1&quot; is not a date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The row has no start date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A duration is not a length of time (h:mm:ss, hours or minutes).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end &quot;%1&quot; is not a date and time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end date &quot;%1&quot; is not a date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end lies before the start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The row has neither an end nor a duration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pause is longer than the time between start and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The client name is longer than %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The row names no client, and no client was chosen for such rows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The row names no project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project name &quot;%1&quot; is longer than %2 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rate &quot;%1&quot; is not an amount.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The billable flag &quot;%1&quot; is neither yes nor no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the clients, projects and timesheets failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: the JSON text is broken (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The JSON file is not a list of time entries (an array).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry is not a time interval with a start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry is still running: it has no end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not an iCalendar file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The calendar holds no timed events.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sub-task %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportPreviewModel</name>
    <message>
        <source>Timesheets to add: %1    Clients to create: %2    Projects to create: %3
Duplicates skipped: %4 (%5 within the file, %6 already stored)    Rows refused: %7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New clients: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New projects: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>... and %1 more refused rows</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportWindow</name>
    <message>
        <source>Import Timesheets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a file written by another tracker or exported from the timesheet list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column in the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tree...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the client in the project tree.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client of rows without one:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or the name of a new client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day first (31/12/2024)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month first (12/31/2024)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dates such as 03/04/2024:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours (1.5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes (90)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durations without a colon:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take the file&apos;s rate where a row has one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other rows take the project&apos;s rate, else the client&apos;s default rate, as the timer does. The amount is the rate times the worked hours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New clients and projects, and the rows refused, are listed here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(none: the file names the client)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time tracker files (*.csv *.tsv *.txt *.json *.ics);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format: %1. Encoding: %2. Rows: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not valid UTF-8; it was read as Latin-1. Check the accented letters below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map these before importing: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timesheets imported: %1; clients created: %2; projects created: %3; duplicates skipped: %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>it is not a settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds a NUL byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 could not be read completely (%2), so it is kept as it is and nothing is saved in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the settings file %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the settings file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Job</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListColumns</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fax No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Cost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plate Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trip Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odometer Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odometer End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Lists</name>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LookupLists</name>
    <message>
        <source>Cannot %1 the list file %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Status List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Project Status ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Types ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit Categories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit Categories ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debit Categories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debit Categories ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trip Types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trip Types ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>No data file was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup folder was not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot restore %1 into %2: %3. %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the backup of %1 to %2: %3. %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backing up </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot restore: the backup table %1 is missing from %2. %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot back up %1: the data file %2 does not exist. %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot restore: the backup table %1 in %2 is damaged (%3). %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the backup folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the copy is incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot remove %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the old file cannot be kept beside it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot replace %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The old files could not all be put back (%1); they are put back when the program next starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record of an interrupted replace of data files, %1, cannot be read. The files in %2 were left as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimizing </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot optimize %1: the data file %2 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot optimize %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is not a database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds no table %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the damaged file cannot be kept as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the table is damaged (%1) and could not be rebuilt: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: undamaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: repaired, %2 rows recovered; the damaged file was kept as %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: could not be repaired: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tables that cannot be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore done at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup done at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimize done at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair done at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrading the data files: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot upgrade %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repairing table %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This operation will overwrite your existing data files with an older <byte value="xd"/>
version which can result in some loss of data. Also, the result of <byte value="xd"/>
this operation is irreversible. Do you wish to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected operation will close all open data files.<byte value="xd"/>
This means that currently displayed lists will be reset.<byte value="xd"/>
Do you wish to proceed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair found damaged data files:

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot restore: the backup record %1 is damaged or was changed. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot back up %1: the data file %2 is damaged (%3). %4 Repair the data files first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot restore: the backup table %1 in %2 was damaged, changed or replaced after the backup; it does not match the backup record %3. %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&amp;Timesheet Report ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reports</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportPreviewDialog</name>
    <message>
        <source>&amp;Print ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the report.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as &amp;PDF ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the report as a PDF file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit &amp;Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop laying out the pages and close the preview.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laying out the pages: %1 of about %2 ... Printing waits until all are laid out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Reports</name>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non-billable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beginning Start Date must be specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beginning Start Date cannot be in the future.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beginning Start Date cannot be later than the Ending Start Date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Name must be specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the PDF file &quot;%1&quot;. %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a tag is opened with %1 and never closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the section &quot;%1&quot; is not closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>values are always escaped; write {{%1}} instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a delimiter change must read {{=&lt;open&gt; &lt;close&gt;=}}</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a tag has no name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sections are nested more than %1 deep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the section &quot;%1&quot; is opened inside itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the section &quot;%1&quot; is closed but was never opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the section &quot;%1&quot; is closed while &quot;%2&quot; is still open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report template &quot;%1&quot; cannot be used: line %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the temporary file of the print. %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The print has no part %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the temporary file of the print. %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing page %1 of %2 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Report as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing page %1 of %2 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing the report ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laying out the pages ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no report for the list &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list holds %1 rows, which make about %2 pages. The preview shows the first pages at once and lays out the others while it is open; printing can start once they are all laid out.

Print the whole list anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List Clients Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List Projects Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List Timesheets Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List Debit/Credit Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List Vehicles Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Timesheet Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Notes Report</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>The data in &quot;%1&quot; is in use by a running copy of %2: %3 holds its lock file &quot;%4&quot;. Use that copy, or close it before starting another.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program folder &quot;%1&quot; cannot be written, so the settings and the default data and backup folders are in &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; could not be read completely: %2.

The program runs on the default settings and keeps the file as it is; window positions and settings changed now are not saved in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lock file &quot;%1&quot; cannot be made: %2. The program runs, but a second copy started on the same data is not kept off; remove what is in the lock file&apos;s place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data folder &quot;%1&quot; cannot be written: timesheets and other records cannot be saved, and the project timer cannot keep its work safe. Check the folder&apos;s permissions or choose another data folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a process that has not written its name into the lock file yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>process %1 (%2) on the computer &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>process %1 (%2) on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is made and removed over and over by another process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About Horalyn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build No. </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAwayGuard</name>
    <message>
        <source>Away from the timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard it and go on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop at %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBusinessObject</name>
    <message>
        <source>Field &apos;%1&apos; not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 record has no attribute %2 of the expected kind.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TButtonEdit</name>
    <message>
        <source>Choose a client or a project.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCaptionPanel</name>
    <message>
        <source>Close this page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TChartsPage</name>
    <message>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the charts again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Chart As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the chart under the mouse, or the whole page, as a PNG or SVG file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy Chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the chart under the mouse, or the whole page, as an image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the chart under the mouse, or the whole page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select End Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end date is before the start date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the first and the last day of the charts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the charts...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No timesheets between %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n timesheet(s) between %1 and %2.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Charts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TClientCriteriaList</name>
    <message>
        <source>Client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCustomTimesheetForm</name>
    <message>
        <source>Custom Timesheet Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client / Parent Project Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of client.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date / Billing Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beginning Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Timesheet Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date of timesheets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Endiing Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Timesheet End Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date of timesheets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Yes/No)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditClient</name>
    <message>
        <source>Client Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of client.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Code:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of client contact.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email address of client or client contact.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction amount.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone No.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client phone no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile No.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile phone no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fax No.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fax no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stree address details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addition street address details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suburb:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Town, city, or suburb.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State name or state abbreviation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post Code:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Town, city, or suburb post code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client must be specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Contact must be specified.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditForm</name>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel the changes made to the record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This record no longer exists; it may have been deleted meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save operation not allowed as errors exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes have been made to the record. Do you wish to save them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the client or project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client / Parent Project Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditGenLedger</name>
    <message>
        <source>Name of client.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type of account i.e. debit or credit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintain the credit or debit category.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expense or income category.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date of transaction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction amount.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description of the transaction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintain the payment types.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type of payment i.e. cash, credit card, etc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference No.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference no. of the payment type i.e. cheque no., receipt no. etc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Additional notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Account</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditProject</name>
    <message>
        <source>Project Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project category e.g. technical support, pre-sales, etc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintain the project status.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status of the project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date and Rate Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction amount.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Cost:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client must be specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Name must be specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date must be specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A project cannot be placed under itself or one of its sub-projects.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditTimesheet</name>
    <message>
        <source>Time Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timesheet Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction amount.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Yes/No)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Timesheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end lies before the start. Leaving the duration or the pause sets it anew.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditVehicle</name>
    <message>
        <source>Vehicle Trip Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plate Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintain the trip type category.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trip Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status of the project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odometer Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odometer End:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Vehicle</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;h1&gt;No help for this topic&lt;/h1&gt;&lt;p&gt;The help page &lt;i&gt;%1&lt;/i&gt; is not installed.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;index.html&quot;&gt;Help contents&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horalyn Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go back to the previous page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go forward to the next page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the help contents.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TInterruptProjectForm</name>
    <message>
        <source>Projects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Timer Interrupt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TListClients</name>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TListTimesheets</name>
    <message>
        <source>Select Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select End Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TListUserControl</name>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find records using the specified criteria.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset the find criteria fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a new record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit the selected record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View the selected record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the contents of the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the contents of the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Notes ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reset Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset the column widths.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the highlighted area to the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total No. of Records Found: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At least one search criterion must be specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorted By </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Design a report.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrading the data files…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Horalyn.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup the data files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore the data files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimize the data files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair damaged data files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project timer is still active, cannot quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you wish to quit the program?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timesheets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DRs/CRs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vehicles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horalyn Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a new client.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a new project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Timesheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a new timesheet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;DR/CR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An a credit or expense record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Vehicle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import Timesheets...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import timesheets from another tracker&apos;s files or a timesheet list export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View charts of hours and amounts.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMaintainListForm</name>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the list without saving.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintain </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes have been made to the list. Do you wish to save <byte value="xd"/>
these changes?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Horalyn Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm program exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer display refresh interval (in minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round activity duration up to nearest 
(in minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically stop the timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the timer when current time is later than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically stop the timer on program exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Away from the desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask what to do with idle time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>after </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> minutes idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup data on program exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automated Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup data files at regular time intervals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup the data files every (minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There were changes made, do you wish to discard them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer display refresh interval must be a whole number of minutes from 1 to 60.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rounding must be a whole number of minutes from 0 to 1440.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup interval must be a whole number of minutes from 1 to 60.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The idle time must be a whole number of minutes from 1 to 120.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPauseTimer</name>
    <message>
        <source>PauseTimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Pause:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Resume</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPeriodicBackup</name>
    <message>
        <source>Data files backed up at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The periodic backup at %1 failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TProjectTree</name>
    <message>
        <source>Select Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a project.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TProjectTreeView</name>
    <message>
        <source>&amp;Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Timer currently active, cannot select.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TQuery</name>
    <message>
        <source>The query has no current row.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TShellCommands</name>
    <message>
        <source>&amp;Options ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 worked; waiting for your answer about the time away</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 worked</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSidePanel</name>
    <message>
        <source>Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the panel open, or let it slide in and out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpinned</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTimerControl</name>
    <message>
        <source>The work period on &quot;%1&quot; from %2 to %3 (%4 worked) has not been saved:
%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new period cannot start until it is saved or discarded. Do you wish to try saving it again?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The work period was saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard the work period on &quot;%1&quot; (%2 worked)? It cannot be recovered afterwards.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time away became a pause.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the project timer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the project timer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause the project timer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Interrupt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupt the project timer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset the project timer and timer fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Duration:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Pause:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Interrupt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billable:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate/Hour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTimerServer</name>
    <message>
        <source>Started &quot;%1&quot; at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer already runs on &quot;%1&quot; since %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last work period on &quot;%1&quot; has not been saved yet; save or discard it in the window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer is not running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer of &quot;%1&quot; waits for an answer in the window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer of &quot;%1&quot; is already paused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused &quot;%1&quot; at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer of &quot;%1&quot; is not paused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resumed &quot;%1&quot; at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped &quot;%1&quot;: %2 worked.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTrayIcon</name>
    <message>
        <source>&amp;Show Horalyn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TViewNotesForm</name>
    <message>
        <source>View Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the view notes window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWorkTable</name>
    <message>
        <source>Cannot change the table name of an open table.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No table name is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The table is not open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found in table %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no current record to edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The table is not in edit or insert mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no current record to delete.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableCheck</name>
    <message>
        <source>it has %1 columns instead of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has a column &quot;%1&quot; where &quot;%2&quot; belongs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its column &quot;%1&quot; is declared %2 instead of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file %1 is empty: it holds no table. Use Repair to mend it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file %1 belongs to another program; it is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file %1 was written by a newer version of the program (table version %2.%3); this version leaves it as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file %1 holds no table %2; it is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file %1 does not hold the table %2 as this program knows it (%3); it is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file %1 cannot be read: %2. Use Repair to mend it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file %1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TdmData</name>
    <message>
        <source>Table &apos;%1&apos; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found in table %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimerCommand</name>
    <message>
        <source>The program answered with something that is not a reply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown timer command &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer&apos;s state &quot;%1&quot; is damaged: %2. Start the program to set it aside.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer of &quot;%1&quot; was left open when the program ended; start the program to settle it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer already runs on &quot;%1&quot; since %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Started &quot;%1&quot; at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer is not running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer of &quot;%1&quot; is already paused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer of &quot;%1&quot; is not paused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused &quot;%1&quot; at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resumed &quot;%1&quot; at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped &quot;%1&quot;: %2 worked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No project matches &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a client; the timer needs one of its projects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left open when the program ended: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped but not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elapsed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused since: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimerRecovery</name>
    <message>
        <source>a time in it is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its start lies outside the possible range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it was last running before it started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it was last running outside the possible range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its period is longer than a year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a pause or interrupt total is negative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its pause and interrupt totals exceed its period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its rate lies outside the possible range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it names no project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a saved timer state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a complete saved timer state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The work period on &quot;%1&quot; could not be saved in the timesheets: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(unnamed project)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project timer was still running when the program last ended.

Project: %1
Started: %2
Last known running: %3
Worked: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This was the timer of an interrupt, timing other work while the work on &quot;%1&quot; stood still.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its clock stood still for an interrupt when the program ended; the interrupting work is asked about separately.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computer&apos;s clock went back since then (it now shows %1), by a daylight-saving change or a correction; the period keeps the times it was timed at.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you wish to write this work period as a timesheet? No discards it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved state of an interrupted project timer (&quot;%1&quot;) could not be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was set aside as &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot remove &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its pause lies outside its period</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkPeriodTimer</name>
    <message>
        <source>The project cannot change while a work period is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last work period on &quot;%1&quot; has not been saved yet. Save it or discard it before starting a new one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a project before starting the timer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last work period on &quot;%1&quot; has not been saved yet. Save it or discard it before resetting the timer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timer cannot be reset while a work period is open.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>appinfo</name>
    <message>
        <source>Horalyn Time Tracker</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dataaccess</name>
    <message>
        <source>The data files can only be used from the program&apos;s main thread.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the data in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the data in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the table %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the tables %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write to the table %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
