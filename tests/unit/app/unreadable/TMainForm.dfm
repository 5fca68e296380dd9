object MainForm: TMainForm
  Caption = 'Setup'
  ClientWidth = (((
