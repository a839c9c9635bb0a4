import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

/** The tasks of one status chip; "all" asks for every task. */
export const maintenanceTasksQuery = (chip: string) =>
  commandQuery(queryKeys.maintenanceTasks(chip), 'list_maintenance_tasks', { status: chip === 'all' ? null : chip });

export const projectTasksQuery = (projectId: number) =>
  commandQuery(queryKeys.projectTasks(projectId), 'list_maintenance_tasks_for_project', { projectId });

export const maintenanceProjectsQuery = commandQuery(queryKeys.maintenanceProjects(), 'list_maintenance_projects');

export const maintenanceMaterialsQuery = commandQuery(
  queryKeys.maintenanceMaterials(),
  'list_maintenance_materials',
  { projectId: null },
);

export const projectMaterialsQuery = (projectId: number) =>
  commandQuery(queryKeys.projectMaterials(projectId), 'list_maintenance_materials', { projectId });

export const annualMaintenanceQuery = commandQuery(queryKeys.annualMaintenance(), 'list_annual_maintenance');
