object MainForm: TMainForm
  OnCreate = FormCreate
end
