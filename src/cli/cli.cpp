// The command-line front end: argument table, dispatch and commands.
